#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "state/Key.h"

namespace fenomen {

class PrefStore;
class ProductAnalytics;

// The small shapes the game's analytics calls share.

// An event name about scene n: LevelEventName(5, "True") is "Level_5_True",
// LevelEventName(5, "Restart_Clicked") is "Level_5_Restart_Clicked".
std::string LevelEventName(int sceneIndex, std::string_view what);

// A progression event (Start) and right after it the design event of the
// same name.
void SendProgressionAndDesign(ProductAnalytics& analytics, std::string_view partOne,
                              std::string_view name);

// Once per installation: when `flag` is absent from the store, runs `send`
// and then writes flag = 1. True when it sent. A wiped store sends again.
bool SendOnce(PrefStore& store, const IntKey& flag, const std::function<void()>& send);

}  // namespace fenomen
