#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/LocalClock.h"
#include "platform/core/RecordingClock.h"

namespace fenomen {

// Gives back recorded clock readings in the order they were taken: each
// Now() the next recorded Now(), each UnixSeconds() the next recorded one. A
// replay that reads more than was recorded has left the recording; it gets
// the last reading again and Overruns() counts it.
class ReplayClock : public LocalClock {
 public:
  explicit ReplayClock(const std::vector<ClockReading>& readings);

  LocalDateTime Now() const override;
  std::int64_t UnixSeconds() const override;

  // Readings asked for beyond the recorded ones.
  int Overruns() const { return overruns_; }
  // Recorded readings not asked for (yet).
  std::size_t Unread() const;

 private:
  std::vector<LocalDateTime> local_;
  std::vector<std::int64_t> unix_;
  mutable std::size_t nextLocal_ = 0;
  mutable std::size_t nextUnix_ = 0;
  mutable int overruns_ = 0;
};

}  // namespace fenomen
