#pragma once

#include <cstdint>

#include "platform/core/LocalClock.h"

namespace fenomen {

// A clock that moves only when told: tests and headless runs set the day and
// step it with the virtual frame time. Local time is the Unix time shifted by
// a fixed offset (0 unless set), so the two never disagree.
class FixedClock : public LocalClock {
 public:
  // Starts at 2026-01-01 00:00:00 local time.
  FixedClock();

  LocalDateTime Now() const override;
  std::int64_t UnixSeconds() const override { return unix_; }

  // Sets the local date and time; fields out of range roll over (13th month =
  // January of the next year).
  void Set(const LocalDateTime& local);
  void SetUnixSeconds(std::int64_t seconds);
  // Local time minus UTC, in seconds (for example +3 h = 10800); the Unix
  // time stays, the local time moves.
  void SetUtcOffset(std::int64_t seconds);
  // Moves time on; fractions of a second add up.
  void Advance(double seconds);

 private:
  std::int64_t unix_ = 0;
  std::int64_t offset_ = 0;
  double fraction_ = 0;
};

}  // namespace fenomen
