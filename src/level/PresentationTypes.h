#pragma once

namespace fenomen {

class Registry;

// The small behaviours scenes put on their objects: level analytics, the
// restart and trends buttons, pointers, one-time objects, button effects, the
// player's card and the language switch.
void RegisterPresentationTypes(Registry& registry);

}  // namespace fenomen
