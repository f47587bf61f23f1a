#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Removes a room's unlock effect once it has played.
class LockEffect : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> lockEffect;
  void DestroyEffect();
};

}  // namespace fenomen
