/*
 * Stands in for a store's review flow by numbering requests, logging calls and posting each
 * completion instead of running it inside the call.
 */
#include "platform/services/RecordingReview.h"

#include <utility>

#include "platform/core/Log.h"

namespace fenomen {

void RecordingReview::RequestReviewFlow(RequestDone done) {
  ++requests;
  ReviewRequestResult result;
  if (requestError.empty()) {
    result.ok = true;
    // Numbers start at 1, so 0 can mean "no flow".
    result.info.flow = ++lastFlow_;
    log_.Info("review: flow {} requested", result.info.flow);
  } else {
    result.error = requestError;
    log_.Info("review: request failed: {}", requestError);
  }
  Post([done = std::move(done), result] {
    if (done) done(result);
  });
}

void RecordingReview::LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) {
  ++launches;
  // After two requests, flows 1 and 2 are known and 3 is not; an unknown flow is logged but still
  // completes.
  if (info.flow == 0 || info.flow > lastFlow_) {
    log_.Warning("review: launch of flow {}, which was never requested", info.flow);
  } else {
    log_.Info("review: flow {} launched", info.flow);
  }
  Post([done = std::move(done)] {
    if (done) done();
  });
}

}  // namespace fenomen
