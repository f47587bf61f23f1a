#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace fenomen {

// One worker thread that runs jobs one at a time in the order they were
// given, so a slow helper program never holds up a frame and a later job
// (stop a timer) never overtakes an earlier one (start it). A job must not
// touch game state: it hands what it learnt to the main thread through the
// engine's queue. Jobs still queued when this goes are run first.
class BackgroundJobs {
 public:
  BackgroundJobs();
  ~BackgroundJobs();
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  void Run(std::function<void()> job);
  // Blocks until every job given so far has finished.
  void WaitIdle();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace fenomen
