#pragma once

#include <cstdint>
#include <string>

#include "platform/services/InAppReview.h"

namespace fenomen {

class Log;

// The review flow without a store (headless runs, tests): a request succeeds
// on the next frame, or fails with `requestError` when that is set; a launch
// completes on the next frame. Each call is counted and logged.
class RecordingReview : public InAppReview {
 public:
  explicit RecordingReview(Log& log) : log_(log) {}

  void RequestReviewFlow(RequestDone done) override;
  void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override;

  std::string requestError;  // non-empty: requests fail with this
  int requests = 0;
  int launches = 0;

 private:
  Log& log_;
  std::uint64_t lastFlow_ = 0;
};

}  // namespace fenomen
