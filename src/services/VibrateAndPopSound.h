#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// A pop and a choice pulse each time its object is shown.
class VibrateAndPopSound : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void OnEnable() override;
  void VibrateAndPop();
};

}  // namespace fenomen
