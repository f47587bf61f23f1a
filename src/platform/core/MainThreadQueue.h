#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace fenomen {

// Where every platform service hands its notifications to the game (review
// completions, and the ad mediation and consent callbacks to come). Post is
// safe from any thread; the engine drains the queue once a frame at a fixed
// point, so a service never runs game code from another thread or from inside
// the call that caused it.
class MainThreadQueue {
 public:
  void Post(std::function<void()> task);
  // Runs the tasks posted before this call, in order; tasks posted while
  // they run wait for the next drain.
  void Drain();
  bool Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace fenomen
