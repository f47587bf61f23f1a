#pragma once

namespace fenomen {

class Registry;

// Every behaviour type the game builds from scene data: the engine's own
// widgets first, then each feature's list.
void RegisterGameTypes(Registry& registry);

}  // namespace fenomen
