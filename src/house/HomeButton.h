#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The level screen's 🏠: opens the house screen.
class HomeButton : public Behaviour {
 public:
  static void Bind(Registry& registry);
  void HouseOpen();
};

}  // namespace fenomen
