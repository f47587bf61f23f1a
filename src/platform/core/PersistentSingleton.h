#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace fenomen {

// For the managers that live for the whole process. Call from Awake:
//   if (!ClaimPersistentSingleton(*this, instance)) return;
// The first live instance wins and its top-level object survives scene loads;
// a later copy (brought along by another scene) destroys its whole object at
// once and the call returns false.
template <typename T>
bool ClaimPersistentSingleton(T& self, Ref<T>& instance) {
  if (T* existing = instance.Get(); existing != nullptr && existing != &self) {
    self.GetEngine().DestroyImmediate(self.GetObject());
    return false;
  }
  instance = Ref<T>(self);
  self.GetEngine().MakePersistent(self.GetObject());
  return true;
}

}  // namespace fenomen
