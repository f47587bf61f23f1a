/*
 * Keeps time as whole Unix seconds plus a carried fraction, and derives the local date by adding
 * the offset and splitting the sum as if it were UTC. The machine's own time zone therefore never
 * plays a part.
 */
#include "platform/core/FixedClock.h"

#include <cmath>
#include <ctime>

namespace fenomen {

FixedClock::FixedClock() {
  Set(LocalDateTime{});
}

LocalDateTime FixedClock::Now() const {
  const auto local = static_cast<std::time_t>(unix_ + offset_);
  std::tm t{};
  if (gmtime_r(&local, &t) == nullptr) return {};
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

void FixedClock::Set(const LocalDateTime& local) {
  std::tm t{};
  t.tm_year = local.year - 1900;
  t.tm_mon = local.month - 1;
  t.tm_mday = local.day;
  t.tm_hour = local.hour;
  t.tm_min = local.minute;
  t.tm_sec = local.second;
  // The fields are read as UTC, then shifted back: 03:00 local with an offset of 10800 is stored
  // as 00:00 UTC.
  unix_ = static_cast<std::int64_t>(timegm(&t)) - offset_;
  fraction_ = 0;
}

void FixedClock::SetUnixSeconds(std::int64_t seconds) {
  unix_ = seconds;
  fraction_ = 0;
}

void FixedClock::SetUtcOffset(std::int64_t seconds) {
  offset_ = seconds;
}

void FixedClock::Advance(double seconds) {
  if (!(seconds > 0)) return;        // the clock never runs backwards (NaN included)
  constexpr double kMaxStep = 1e12;  // some 30,000 years; keeps the cast defined
  if (seconds > kMaxStep) seconds = kMaxStep;
  fraction_ += seconds;
  // Only whole seconds move on: 0.75 carried plus 0.5 gives 1.25, so one second is added and 0.25
  // stays.
  const double whole = std::floor(fraction_);
  unix_ += static_cast<std::int64_t>(whole);
  fraction_ -= whole;
}

}  // namespace fenomen
