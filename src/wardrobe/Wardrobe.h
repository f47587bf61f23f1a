#pragma once

#include <string_view>

namespace fenomen {

class Engine;

// The wardrobe as the rest of the game reaches it: the level's costume
// pop-up (the object tagged "CostumePanel", its three offers children 0 to
// 2), the costume cabinet (children of "CostumeCabinetHolder") and the
// clothes offer. Each returns whether the wardrobe was there to do it.
namespace wardrobe {

inline constexpr const char* kPopUpTag = "CostumePanel";
inline constexpr int kPopUpOffers = 3;

// Hides the pop-up's three offers.
bool HidePopUpOffers(Engine& engine);
// The cabinet (child 0 of the holder) slides shut.
bool TweenAndCloseCabinet(Engine& engine);
// The cabinet of child 1 redraws its buttons from the costume keys.
bool CostumeCabinetCheck(Engine& engine);
// The clothes offer moves on to the next costume not yet won.
bool NextSkin(Engine& engine);
// A costume won outside the cabinet (milestone 12's "Vampir"): its key is
// stored 2 (owned and worn) and every other costume above 0 is stored 1, so
// exactly one is worn. False while the wardrobe cannot grant it; the caller
// then pays nothing.
bool WinCostume(Engine& engine, std::string_view costume);

}  // namespace wardrobe
}  // namespace fenomen
