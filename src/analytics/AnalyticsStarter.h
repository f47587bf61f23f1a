#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Starts the product-analytics service when its scene starts, and on the
// first start of this installation reports ("Level1Started", "Level1"),
// under a flag of its own: "Level1Started" is level 1's start flag.
class AnalyticsStarter : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void Start() override;
};

}  // namespace fenomen
