#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

// A pop and a choice pulse each time its object is shown.
class VibrateAndPopSound : public Behaviour {
 public:
  void OnEnable() override;
  void VibrateAndPop();
};

}  // namespace fenomen
