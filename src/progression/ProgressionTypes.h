#pragma once

namespace fenomen {

class Registry;

// The milestones, the gift bars, the level road and the gold multiplier.
void RegisterProgressionTypes(Registry& registry);

}  // namespace fenomen
