#pragma once

namespace fenomen {

class Registry;

// Sound, haptics and the settings panel.
void RegisterServiceTypes(Registry& registry);

}  // namespace fenomen
