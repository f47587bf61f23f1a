/*
 * Forwards each call on a handle to the Tweens that issued it, which looks up the tween afresh
 * every time. The setters return a copy of the handle so calls can be chained, and change nothing
 * when the lookup fails.
 */
#include "platform/core/TweenHandle.h"

#include <algorithm>

#include "platform/core/Tweens.h"

namespace fenomen {

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (auto* t = owner_ != nullptr ? owner_->Find(*this) : nullptr) t->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (auto* t = owner_ != nullptr ? owner_->Find(*this) : nullptr) {
    // Any negative count becomes -1 and 0 is raised to 1, so -5 plays forever and 0 plays once.
    t->loops = count < 0 ? -1 : std::max(count, 1);
    t->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  auto* t = owner_ != nullptr ? owner_->Find(*this) : nullptr;
  // A started tween has used up its delay, so a late change is ignored. NaN fails the comparison
  // and becomes 0.
  if (t != nullptr && !t->started) t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (auto* t = owner_ != nullptr ? owner_->Find(*this) : nullptr) {
    t->onComplete = std::move(callback);
  }
  return *this;
}

bool TweenHandle::IsActive() const {
  return owner_ != nullptr && owner_->IsActive(*this);
}

void TweenHandle::Kill(bool complete) const {
  if (owner_ != nullptr) owner_->Kill(*this, complete);
}

}  // namespace fenomen
