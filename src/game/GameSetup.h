#pragma once

namespace fenomen {

class Engine;

// What the game needs from an engine before its first scene: the hook that
// builds level scenes from the content table, and the development tools
// switch.
void SetUpGame(Engine& engine, bool devTools);

}  // namespace fenomen
