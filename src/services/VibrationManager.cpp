/*
 * Sends one of two haptic pulses while the vibration switch holds 0. The key is read at each call,
 * so a change in the settings applies from the next pulse. Awake claims the shared instance
 * through which other components reach it.
 */
#include "services/VibrationManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Haptics.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"

namespace fenomen {

void VibrationManager::Awake() {
  // The result can be dropped, as no later step here depends on it.
  ClaimPersistentSingleton(*this, instance);
}

void VibrationManager::VibrateChoices() {
  if (keys::GameVibration.Get(Store()) == 0)
    GetEngine().Services().GetHaptics().Pulse(HapticPulse::Rigid);
}

void VibrationManager::VibrateGolds() {
  if (keys::GameVibration.Get(Store()) == 0)
    GetEngine().Services().GetHaptics().Pulse(HapticPulse::Medium);
}

void VibrationManager::Bind(Registry& registry) {
  registry.Add<VibrationManager>("VibrationManager")
      .Op("VibrateChoices", &VibrationManager::VibrateChoices)
      .Op("VibrateGolds", &VibrationManager::VibrateGolds);
}

}  // namespace fenomen
