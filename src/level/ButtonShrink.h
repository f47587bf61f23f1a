#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// A button that shrinks itself and otherButton away.
class ButtonShrink : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kSeconds = 0.2f;

  Ref<ViewObject> otherButton;

  void ShrinkMe();
};

}  // namespace fenomen
