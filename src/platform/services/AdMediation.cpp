#include "platform/services/AdMediation.h"

#include <utility>

#include "platform/core/MainThreadQueue.h"

namespace fenomen {

std::string_view ConsentDialogStateName(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::Unknown:
      return "Unknown";
    case ConsentDialogState::Applies:
      return "Applies";
    case ConsentDialogState::DoesNotApply:
      return "DoesNotApply";
  }
  return "?";
}

void AdMediation::SetListener(AdMediationListener listener) {
  listener_ = std::make_shared<AdMediationListener>(std::move(listener));
}

void AdMediation::Notify(std::function<void(const AdMediationListener&)> call) {
  if (queue_ == nullptr) return;
  // The listener is looked up when the task runs: one replaced or gone by
  // then gets nothing.
  std::weak_ptr<AdMediationListener> target = listener_;
  queue_->Post([target, call = std::move(call)] {
    if (const auto listener = target.lock()) call(*listener);
  });
}

}  // namespace fenomen
