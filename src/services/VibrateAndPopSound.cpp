#include "services/VibrateAndPopSound.h"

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

}  // namespace fenomen
