/*
 * Plays a pop and a choice pulse when the component is enabled or VibrateAndPop is called,
 * skipping a manager that has no instance and leaving the stored switches to the managers.
 */
#include "services/VibrateAndPopSound.h"

#include "platform/core/Registry.h"
#include "services/SFXManager.h"
#include "services/VibrationManager.h"

namespace fenomen {

void VibrateAndPopSound::OnEnable() {
  VibrateAndPop();
}

void VibrateAndPopSound::VibrateAndPop() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateChoices();
}

void VibrateAndPopSound::Bind(Registry& registry) {
  registry.Add<VibrateAndPopSound>("VibrateAndPopSound")
      .Op("VibrateAndPop", &VibrateAndPopSound::VibrateAndPop);
}

}  // namespace fenomen
