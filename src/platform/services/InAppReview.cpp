#include "platform/services/InAppReview.h"

#include <utility>

#include "platform/core/MainThreadQueue.h"

namespace fenomen {

void InAppReview::Post(std::function<void()> completion) {
  // A flow that was never installed has nobody to complete to.
  if (queue_ != nullptr) queue_->Post(std::move(completion));
}

}  // namespace fenomen
