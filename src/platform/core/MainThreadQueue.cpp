/*
 * Collects tasks under a mutex and runs them in batches outside it.
 */
#include "platform/core/MainThreadQueue.h"

#include <utility>

namespace fenomen {

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

bool MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return !tasks_.empty();
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    // Emptying the queue first lets a running task call Post without deadlocking.
    due.swap(tasks_);
  }
  for (auto& task : due) {
    if (task) task();
  }
}

}  // namespace fenomen
