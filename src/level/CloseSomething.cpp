/*
 * Deactivates the object wired to closeMe when the Closer op runs; with nothing wired the call
 * does nothing.
 */
#include "level/CloseSomething.h"

#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void CloseSomething::Closer() {
  if (closeMe) closeMe->SetActive(false);
}

void CloseSomething::Bind(Registry& registry) {
  registry.Add<CloseSomething>("CloseSomething")
      .Field("closeMe", &CloseSomething::closeMe)
      .Op("Closer", &CloseSomething::Closer);
}

}  // namespace fenomen
