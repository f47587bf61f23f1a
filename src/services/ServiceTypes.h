#pragma once

namespace fenomen {

class Registry;

// Sound, haptics, the settings panel, notifications and the review prompt.
void RegisterServiceTypes(Registry& registry);

}  // namespace fenomen
