#pragma once

namespace fenomen {

class Registry;

// The gold wallet and its displays.
void RegisterEconomyTypes(Registry& registry);

}  // namespace fenomen
