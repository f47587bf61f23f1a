/*
 * The saved key built from onceNumber is the only memory: an enable that finds no key writes 1,
 * one that finds it deactivates the object.
 */
#include "level/OpenOnce.h"

#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void OpenOnce::OnEnable() {
  const IntKey shown = keys::OnceCustom(onceNumber);
  if (shown.Has(Store())) {
    GetObject().SetActive(false);
  } else {
    shown.Set(Store(), 1);
  }
}

void OpenOnce::Bind(Registry& registry) {
  registry.Add<OpenOnce>("OpenOnce").Field("onceNumber", &OpenOnce::onceNumber);
}

}  // namespace fenomen
