#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Rewires its own button to the house's prop video (placement 6): before
// the first frame every call the button had, from the scene or from code,
// goes, and a tap asks the house for the video.
class ButtonAd : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void Start() override;
};

}  // namespace fenomen
