#pragma once

#include <string_view>

namespace fenomen {

class Engine;

// The three event forms the rewards report in.
namespace rewards {

// App event `name` with "Count" = 1.
void AppEvent(Engine& engine, std::string_view name);
// Progression event (Start, partOne, partTwo).
void Progression(Engine& engine, std::string_view partOne, std::string_view partTwo);
// Rewarded ad event (reward received, rewarded video, "Rewarded", placement).
void AdEvent(Engine& engine, std::string_view placement);

}  // namespace rewards
}  // namespace fenomen
