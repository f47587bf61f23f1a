#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/LocalClock.h"

namespace fenomen {

// One reading of the local clock: the calendar time or the Unix seconds.
struct ClockReading {
  bool isUnix = false;       // UnixSeconds() when set, else Now()
  LocalDateTime local;       // for Now()
  std::int64_t seconds = 0;  // for UnixSeconds()
};

// Passes the readings of another clock through and tells a listener of each,
// so a recorded session can give a replay the same dates and times.
class RecordingClock : public LocalClock {
 public:
  using Listener = std::function<void(const ClockReading&)>;

  RecordingClock(LocalClock& inner, Listener listener)
      : inner_(inner), listener_(std::move(listener)) {}

  LocalDateTime Now() const override;
  std::int64_t UnixSeconds() const override;

 private:
  LocalClock& inner_;
  Listener listener_;
};

}  // namespace fenomen
