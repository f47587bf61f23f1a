/*
 * Sets a headless driver's clock from the system clock, together with the local offset from UTC.
 */
#include "app/RealTimeStart.h"

#include <cstdint>
#include <ctime>

#include "platform/core/FixedClock.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/SystemClock.h"

namespace fenomen {

namespace {

// Local time minus UTC at `unix`, in seconds.
std::int64_t LocalUtcOffset(std::int64_t unix) {
  const auto t = static_cast<std::time_t>(unix);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  // Positive east of Greenwich: UTC+2 gives 7200. The offset holds for that moment, daylight
  // saving included.
  return local.tm_gmtoff;
}

}  // namespace

void StartClockAtRealTime(HeadlessDriver& driver) {
  const std::int64_t now = SystemClock().UnixSeconds();
  driver.Clock().SetUtcOffset(LocalUtcOffset(now));
  driver.Clock().SetUnixSeconds(now);
}

}  // namespace fenomen
