#pragma once

#include <cstdint>

namespace fenomen {

// A local calendar date and time.
struct LocalDateTime {
  int year = 2026;
  int month = 1;  // 1..12
  int day = 1;    // day of the month, 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The device's local date and time. Injectable so tests can set the day.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalDateTime Now() const = 0;
  // Seconds since the Unix epoch.
  virtual std::int64_t UnixSeconds() const = 0;
};

}  // namespace fenomen
