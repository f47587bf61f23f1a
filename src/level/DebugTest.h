#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The development panel's button that opens the ad mediation service's own
// debugging screen.
class DebugTest : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void Test1();
};

}  // namespace fenomen
