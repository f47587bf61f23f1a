#pragma once

#include "platform/core/LocalClock.h"

namespace fenomen {

// The machine's clock in its local time zone.
class SystemClock : public LocalClock {
 public:
  LocalDateTime Now() const override;
  std::int64_t UnixSeconds() const override;
};

}  // namespace fenomen
