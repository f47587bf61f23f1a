#pragma once

namespace fenomen {

class Registry;

// Registers the wardrobe's behaviours: the heroine's rig.
void RegisterWardrobeTypes(Registry& registry);

}  // namespace fenomen
