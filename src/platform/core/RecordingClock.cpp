/*
 * Each call reads the inner clock once and gives the listener and the caller that same value.
 */
#include "platform/core/RecordingClock.h"

namespace fenomen {

LocalDateTime RecordingClock::Now() const {
  const LocalDateTime now = inner_.Now();
  listener_(ClockReading{false, now, 0});
  return now;
}

std::int64_t RecordingClock::UnixSeconds() const {
  const std::int64_t seconds = inner_.UnixSeconds();
  listener_(ClockReading{true, {}, seconds});
  return seconds;
}

}  // namespace fenomen
