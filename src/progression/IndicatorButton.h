#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The multiplier's claim button: a tap stops the needle (the animator of
// child 0 of the object tagged "Indicator"), reports the tap and asks for
// the video of placement 4. The scene's own calls run first, so the one
// that fixes the amount (CollisionIndicator.GoldAmount) sees the needle
// where the tap found it.
class IndicatorButton : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int sceneIndex = 0;

  void Awake() override;

  void Claim();
};

}  // namespace fenomen
