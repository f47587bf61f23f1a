/*
 * Registers a marker without fields or operations; its presence is what counts.
 */
#include "services/PopsLater.h"

#include "platform/core/Registry.h"

namespace fenomen {

void PopsLater::Bind(Registry& registry) {
  registry.Add<PopsLater>("PopsLater");
}

}  // namespace fenomen
