#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The "Watch to claim" button of a pop-up that offers a reward: asks the ad
// controller for the rewarded video of its placement. Nothing changes until
// the video has played to its end; the pop-up's own handler closes it then.
class RewardedOffer : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int placement = 0;

  void Watch();
};

}  // namespace fenomen
