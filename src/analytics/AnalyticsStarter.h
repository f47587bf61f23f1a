#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

// Starts the product-analytics service when its scene starts, and on the
// first start of this installation reports ("Level1Started", "Level1").
class AnalyticsStarter : public Behaviour {
 public:
  void Start() override;
};

}  // namespace fenomen
