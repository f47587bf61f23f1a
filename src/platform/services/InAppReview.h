#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace fenomen {

// What a successful request hands to the launch.
struct ReviewInfo {
  std::uint64_t flow = 0;
};

struct ReviewRequestResult {
  bool ok = false;
  ReviewInfo info;    // when ok
  std::string error;  // when not
};

class MainThreadQueue;

// The store's in-app review flow: ask for it, then launch it. Both complete
// later, and their completions always run on the main thread from the
// engine's queue, never inside the call that started them and never from
// another thread, so they may touch the game freely.
class InAppReview {
 public:
  using RequestDone = std::function<void(const ReviewRequestResult&)>;
  using LaunchDone = std::function<void()>;

  virtual ~InAppReview() = default;

  virtual void RequestReviewFlow(RequestDone done) = 0;
  // Whether the player rates or not, `done` runs once the flow is over.
  virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;

  // The queue completions go to; the service holder attaches it when the
  // flow is installed.
  void AttachQueue(MainThreadQueue& queue) { queue_ = &queue; }

 protected:
  // Queues a completion. Safe from any thread.
  void Post(std::function<void()> completion);

 private:
  MainThreadQueue* queue_ = nullptr;
};

}  // namespace fenomen
