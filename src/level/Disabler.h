#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Shows disableMe on the first run that reaches it, and never again.
class Disabler : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> disableMe;

  void Start() override;
};

}  // namespace fenomen
