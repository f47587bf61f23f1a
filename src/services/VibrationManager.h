#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;

// The two haptic pulses, kept for the whole run; silent while "GameVibration"
// is 1.
class VibrationManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<VibrationManager> instance;

  void Awake() override;

  // A rigid pulse for a choice.
  void VibrateChoices();
  // A medium pulse for each gold piece landing.
  void VibrateGolds();
};

}  // namespace fenomen
