#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// A scene's level jump: loads the scene whose index is typed in the field
// tagged "InputField".
class CustomPanel : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void CustomLevelButton();
  void VibrateAndPop();
};

}  // namespace fenomen
