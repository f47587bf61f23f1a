#pragma once

namespace fenomen {

class Engine;

// The live-stream levels as the rest of the game reaches them.
namespace live {

// Pays the live level's reward; false while no live level is on stage.
bool RewardButton(Engine& engine);

}  // namespace live
}  // namespace fenomen
