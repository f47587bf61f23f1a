/*
 * Runs queued jobs on a single worker thread. Run and the destructor change the shared state under
 * mutex_ and signal wake_; Loop takes jobs from the front and signals idle_ when the queue runs
 * dry.
 */
#include "platform/core/BackgroundJobs.h"

#include <utility>

namespace fenomen {

BackgroundJobs::BackgroundJobs() : thread_(&BackgroundJobs::Loop, this) {}

BackgroundJobs::~BackgroundJobs() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundJobs::Run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundJobs::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundJobs::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Unlocked while the job runs, so Run never waits for it; busy_ tells WaitIdle that an empty
    // queue is not yet idle.
    lock.unlock();
    if (job) job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace fenomen
