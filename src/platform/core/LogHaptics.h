#pragma once

#include "platform/core/Haptics.h"

namespace fenomen {

class Log;

// Haptics without a device: a debug log line and a count per pulse.
class LogHaptics : public Haptics {
 public:
  explicit LogHaptics(Log& log) : log_(log) {}

  void Pulse(HapticPulse pulse) override;

  int Count() const { return rigid_ + medium_; }
  int Count(HapticPulse pulse) const { return pulse == HapticPulse::Rigid ? rigid_ : medium_; }

 private:
  Log& log_;
  int rigid_ = 0;
  int medium_ = 0;
};

}  // namespace fenomen
