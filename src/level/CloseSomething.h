#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// A button that hides closeMe.
class CloseSomething : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> closeMe;

  void Closer();
};

}  // namespace fenomen
