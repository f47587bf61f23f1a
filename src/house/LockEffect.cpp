/*
 * Removes a lock's effect object on request, with the operation bound by name so that it can be
 * triggered from data.
 */
#include "house/LockEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void LockEffect::DestroyEffect() {
  // An empty reference makes the call do nothing.
  if (ViewObject* effect = lockEffect.Get()) GetEngine().Destroy(*effect);
}

void LockEffect::Bind(Registry& registry) {
  registry.Add<LockEffect>("LockEffect")
      .Field("lockEffect", &LockEffect::lockEffect)
      .Op("DestroyEffect", &LockEffect::DestroyEffect);
}

}  // namespace fenomen
