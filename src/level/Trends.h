#pragma once

namespace fenomen {

class Engine;

// The level's trends texts as the rest of the game reaches them.
namespace trends {

// Reveals the trends; false while no trends texts are on stage.
bool LookTrends(Engine& engine);

}  // namespace trends
}  // namespace fenomen
