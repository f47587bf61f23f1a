#include "wardrobe/WardrobeTypes.h"

#include "platform/core/Registry.h"
#include "wardrobe/Heroine.h"

namespace fenomen {

void RegisterWardrobeTypes(Registry& registry) {
  Heroine::Bind(registry);
}

}  // namespace fenomen
