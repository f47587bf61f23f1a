#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

// A scene's level jump: loads the scene whose index is typed in the field
// tagged "InputField".
class CustomPanel : public Behaviour {
 public:
  void CustomLevelButton();
  void VibrateAndPop();
};

}  // namespace fenomen
