#pragma once

namespace fenomen {

class Engine;

// The sponsor offers as the rest of the game reaches them: the level's
// object tagged "SponsorshipHolder" holds the shampoo offer (child 0) and
// the cream offer (child 1); each sponsor's clip is child 0 of the object
// tagged with its name. Each returns whether it was there to do it.
namespace sponsors {

enum class Sponsor { Shampoo, Cream };

inline constexpr const char* kHolderTag = "SponsorshipHolder";

// Plays the sponsor's clip of the deal taken.
bool ShowClip(Engine& engine, Sponsor sponsor);
// Closes the sponsor's offer panel.
bool CloseOffer(Engine& engine, Sponsor sponsor);

}  // namespace sponsors
}  // namespace fenomen
