#pragma once

namespace fenomen {

class Engine;

// The top bar's gold counter as the rest of the game reaches it: the Text
// tagged "GoldText", its badge (the parent's image) and the coin on the
// badge's child 0.
namespace gold {

inline constexpr const char* kTextTag = "GoldText";
inline constexpr int kCoinChild = 0;

// Shows or hides the counter (the clean screen of the development panel);
// false when the screen has no counter.
bool SetCounterShown(Engine& engine, bool shown);

}  // namespace gold
}  // namespace fenomen
