#pragma once

#include <string_view>

#include "state/Key.h"

namespace fenomen {

class Engine;

// The wardrobe as the rest of the game reaches it: the level's costume
// pop-up (the object tagged "CostumePanel", its three offers children 0 to
// 2), the costume cabinet (children of "CostumeCabinetHolder") and the
// outfit progress. Each returns whether the wardrobe was there to do it.
namespace wardrobe {

inline constexpr const char* kPopUpTag = "CostumePanel";
inline constexpr int kPopUpOffers = 3;
inline constexpr const char* kCabinetTag = "CostumeCabinetHolder";
// Child 0 of the holder is the cabinet; child 1 redraws the same shelves.
inline constexpr int kCabinetChild = 0;
inline constexpr int kCheckChild = 1;

// Hides the pop-up's three offers.
bool HidePopUpOffers(Engine& engine);
// The cabinet (child 0 of the holder) dresses her in the house and closes.
bool TweenAndCloseCabinet(Engine& engine);
// The cabinet of child 1 redraws its buttons from the costume keys.
bool CostumeCabinetCheck(Engine& engine);
// The outfit progress moves on to the next costume not yet won.
bool NextSkin(Engine& engine);
// A costume won outside the cabinet (milestone 12's "Vampir"): its key is
// stored 2 (owned and worn) and every other costume above 0 is stored 1, so
// exactly one is worn; an open cabinet redraws. False for a name that is no
// costume's; the caller then pays nothing.
bool WinCostume(Engine& engine, std::string_view costume);

// The state change of a costume won by an ad: it is worn, the one worn
// before kept as owned, its outfit slot won, in one store step. False for a
// key that is no costume's.
bool Unlock(Engine& engine, const IntKey& costume);
// A costume given (a milestone's): it is worn, every other owned one kept as
// owned, in one store step. False for a key that is no costume's.
bool PutOn(Engine& engine, const IntKey& costume);

}  // namespace wardrobe
}  // namespace fenomen
