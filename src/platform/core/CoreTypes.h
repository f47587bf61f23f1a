#pragma once

namespace fenomen {

class Registry;

// Registers the engine's own behaviour types: the widgets, the animation
// controller, the back key's target and the rating dialog of the desktop
// review flow. Every registry the game builds starts with this.
void RegisterCoreTypes(Registry& registry);

}  // namespace fenomen
