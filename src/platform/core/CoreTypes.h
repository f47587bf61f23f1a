#pragma once

namespace fenomen {

class Registry;

// Registers the engine's own behaviour types: the widgets and the animation
// controller. Every registry the game builds starts with this.
void RegisterCoreTypes(Registry& registry);

}  // namespace fenomen
