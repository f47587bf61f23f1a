/*
 * Holds one button at the pressed scale and, once it is let go, hands it to a list of springs that
 * Advance eases back to full size.
 */
#include "platform/core/PressFeedback.h"

#include <algorithm>

#include "platform/core/Ease.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void PressFeedback::Pressed(ViewObject& button) {
  // Must come before the erase: pressing the button already held adds a spring for it here, which
  // is then removed.
  Released();
  // A press takes over from a spring still running on the same button.
  std::erase_if(springs_, [&](const Spring& s) { return s.object.Get() == &button; });
  button.drawScale = kPressedScale;
  held_ = Ref<ViewObject>(button);
}

void PressFeedback::Released() {
  if (ViewObject* button = held_.Get()) springs_.push_back({Ref<ViewObject>(*button), 0});
  held_.Reset();
}

void PressFeedback::Advance(double seconds) {
  for (Spring& spring : springs_) {
    ViewObject* object = spring.object.Get();
    if (object == nullptr) continue;
    spring.elapsed += seconds;
    const float t = static_cast<float>(std::min(1.0, spring.elapsed / kSpringSeconds));
    object->drawScale = t >= 1 ? 1.0f : Lerp(kPressedScale, 1.0f, EaseValue(Ease::OutBack, t));
  }
  // Springs whose object is gone were skipped above and leave here.
  std::erase_if(springs_, [](const Spring& s) { return !s.object || s.elapsed >= kSpringSeconds; });
}

}  // namespace fenomen
