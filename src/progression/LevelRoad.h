#pragma once

namespace fenomen {

class Engine;

// The level road and its gold multiplier as the rest of the game reaches
// them; each returns whether the road was there to do it.
namespace road {

// The multiplier's needle pays the gold of its zone.
bool RewardTake(Engine& engine);

}  // namespace road
}  // namespace fenomen
