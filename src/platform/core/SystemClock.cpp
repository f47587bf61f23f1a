/*
 * Reads the system time in whole seconds, as local calendar fields or a plain count.
 */
#include "platform/core/SystemClock.h"

#include <ctime>

namespace fenomen {

LocalDateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t SystemClock::UnixSeconds() const {
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace fenomen
