#include "progression/ListDrag.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
// Canvas units a press may wander before it counts as a drag (and no longer
// taps the claim button it landed on).
constexpr float kSlop = 18;
}  // namespace

void ListDrag::Update() {
  ViewObject* rows = list.Get();
  if (rows == nullptr) return;
  Input& input = GetEngine().GetInput();

  if (input.IsPointerDown()) {
    if (!tracking_) {
      tracking_ = true;
      const ViewObject* target = input.PressedObject();
      draggable_ = target == nullptr || target == &GetObject() || target->IsChildOf(GetObject());
      startY_ = rows->localPosition.y;
    }
    if (draggable_) {
      const float dy = input.PointerPosition().y - input.PressPosition().y;
      if (!dragging_ && std::abs(dy) > kSlop) {
        dragging_ = true;
        input.CancelPress();
      }
      if (dragging_) MoveTo(startY_ + dy);
    }
  } else if (tracking_) {
    tracking_ = false;
    draggable_ = false;
    dragging_ = false;
  }

  if (const float notches = input.WheelThisFrame(); notches != 0) {
    MoveTo(rows->localPosition.y - notches * wheelStep);
  }
}

void ListDrag::MoveTo(float y) {
  ViewObject* rows = list.Get();
  // The player's hand wins over the slide to the next milestone.
  GetEngine().GetTweens().KillTweensOf(*rows);
  rows->localPosition.y = std::clamp(y, std::min(minY, maxY), std::max(minY, maxY));
}

void ListDrag::OnDisable() {
  tracking_ = false;
  draggable_ = false;
  dragging_ = false;
}

void ListDrag::Bind(Registry& registry) {
  registry.Add<ListDrag>("ListDrag")
      .Field("list", &ListDrag::list)
      .Field("minY", &ListDrag::minY)
      .Field("maxY", &ListDrag::maxY)
      .Field("wheelStep", &ListDrag::wheelStep);
}

}  // namespace fenomen
