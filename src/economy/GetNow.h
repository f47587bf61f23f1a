#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The claim button of the 50K-follower pop-up: reports the tap and asks for
// the video of placement 3 (whose reward grows the followers).
class GetNow : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int sceneIndex = 0;

  void Awake() override;

  void Claim();
};

}  // namespace fenomen
