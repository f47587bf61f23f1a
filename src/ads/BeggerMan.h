#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The beggar panel: closing it asks for an interstitial (the ad
// controller's pacing still decides whether one shows).
class BeggerMan : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void CloseAndAdOpen();
};

}  // namespace fenomen
