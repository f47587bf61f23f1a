#include "platform/services/InAppReview.h"

#include <utility>

namespace fenomen {

void InAppReview::Post(std::function<void()> completion) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(completion));
}

bool InAppReview::HasPendingCompletions() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty();
}

void InAppReview::RunCompletions() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(queue_);
  }
  for (auto& completion : due) {
    if (completion) completion();
  }
}

}  // namespace fenomen
