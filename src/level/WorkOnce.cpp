/*
 * On enabling, the object looks up its key: the first time it writes the key and stays, later it
 * finds the key and switches itself off.
 */
#include "level/WorkOnce.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void WorkOnce::OnEnable() {
  if (keys::DeclaredType(name2) != keys::KeyType::Int) {
    GetLog().Error("WorkOnce: {} names \"{}\", which is no declared int key", GetObject().Path(),
                   name2);
    return;
  }
  const IntKey shown(name2, 0);
  // Presence decides, not the value: even a stored 0 hides the object.
  if (shown.Has(Store())) {
    GetObject().SetActive(false);
  } else {
    shown.Set(Store(), 1);
  }
}

void WorkOnce::Bind(Registry& registry) {
  registry.Add<WorkOnce>("WorkOnce").Field("name2", &WorkOnce::name2);
}

}  // namespace fenomen
