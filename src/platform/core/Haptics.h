#pragma once

namespace fenomen {

enum class HapticPulse { Rigid, Medium };

// Short haptic pulses (SDL rumble on the desktop when a device exists).
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Pulse(HapticPulse pulse) = 0;
};

}  // namespace fenomen
