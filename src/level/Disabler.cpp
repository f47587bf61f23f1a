/*
 * Uses the mere presence of keys::disable in the saved store as the flag, whatever its value; an
 * unset disableMe leaves the flag unwritten.
 */
#include "level/Disabler.h"

#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void Disabler::Start() {
  if (!disableMe) return;
  if (keys::disable.Has(Store())) {
    disableMe->SetActive(false);
  } else {
    disableMe->SetActive(true);
    keys::disable.Set(Store(), 1);
  }
}

void Disabler::Bind(Registry& registry) {
  registry.Add<Disabler>("Disabler").Field("disableMe", &Disabler::disableMe);
}

}  // namespace fenomen
