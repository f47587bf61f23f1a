#pragma once

namespace fenomen {

class Engine;

// The collections as the rest of the game reaches them; each returns
// whether the collection screens were there to do it.
namespace collections {

inline constexpr const char* kScreenTag = "Collection";

// The item chosen on the collection screen (object tagged "Collection") is granted.
bool OpenFromAds(Engine& engine);
// The item of the collection offer (child 0 of "CollectionHolder") is granted.
bool OfferOpenFromAds(Engine& engine);

}  // namespace collections
}  // namespace fenomen
