/*
 * Splits one recording into separate queues of local and Unix readings and hands each out in
 * order, so the interleaving of the two kinds is not checked.
 */
#include "platform/core/ReplayClock.h"

namespace fenomen {

ReplayClock::ReplayClock(const std::vector<ClockReading>& readings) {
  for (const ClockReading& r : readings) {
    if (r.isUnix) {
      unix_.push_back(r.seconds);
    } else {
      local_.push_back(r.local);
    }
  }
}

LocalDateTime ReplayClock::Now() const {
  if (nextLocal_ < local_.size()) return local_[nextLocal_++];
  // The cursor stays put on an overrun, so Unread() remains correct.
  ++overruns_;
  return local_.empty() ? LocalDateTime{} : local_.back();
}

std::int64_t ReplayClock::UnixSeconds() const {
  if (nextUnix_ < unix_.size()) return unix_[nextUnix_++];
  ++overruns_;
  return unix_.empty() ? 0 : unix_.back();
}

std::size_t ReplayClock::Unread() const {
  return (local_.size() - nextLocal_) + (unix_.size() - nextUnix_);
}

}  // namespace fenomen
