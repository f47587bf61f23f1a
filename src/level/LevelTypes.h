#pragma once

namespace fenomen {

class Registry;

// The level flow's behaviours: the level manager, the choice, the splash,
// story and tutorial scenes and the development panel.
void RegisterLevelTypes(Registry& registry);

}  // namespace fenomen
