#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Reports a level pop-up closed without taking its offer.
class DismissEvent : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int sceneIndex = 0;

  void Awake() override;
  // The gold multiplier's panel.
  void Indicator();
  // The 100K follower offer.
  void PopUp100K();
};

}  // namespace fenomen
