#pragma once

#include "platform/core/ViewObject.h"

namespace fenomen {

class Engine;

// The level road and its gold multiplier as the rest of the game reaches
// them: the level-end panel is child 0 of the object tagged "LevelEnd".
namespace road {

inline constexpr const char* kLevelEndTag = "LevelEnd";

// The multiplier's needle pays the gold of its zone; false when there is no
// needle on stage.
bool RewardTake(Engine& engine);
// A right answer: the level-end panel (the chapter, the road, the
// multiplier) opens; false when the level has none.
bool OpenLevelEnd(Engine& engine);

// Where the multiplier's column stands on the open level-end panel (its zones
// and its video button), so the level can clear that side; false while no
// level end is open.
bool SideArea(Engine& engine, ViewObject::Box& area);

}  // namespace road
}  // namespace fenomen
