/*
 * Stands in for a haptics device by counting and logging pulses; whatever is not Rigid counts as
 * medium.
 */
#include "platform/core/LogHaptics.h"

#include "platform/core/Log.h"

namespace fenomen {

void LogHaptics::Pulse(HapticPulse pulse) {
  if (pulse == HapticPulse::Rigid) {
    ++rigid_;
  } else {
    ++medium_;
  }
  log_.Debug("haptics: {} pulse", pulse == HapticPulse::Rigid ? "rigid" : "medium");
}

}  // namespace fenomen
