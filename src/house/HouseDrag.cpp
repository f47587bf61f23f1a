/*
 * Turns pointer and wheel input into DragStarted, ScrollBy and DragEnded calls on HouseManager. A
 * press is tracked from its first frame, may drag only if it began on the strip and inside the
 * band, and becomes a drag once it passes the slop. Release or disabling clears that state.
 */
#include "house/HouseDrag.h"

#include <cmath>

#include "house/HouseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
// Canvas units a press may wander before it counts as a drag (and no longer
// taps what it landed on).
constexpr float kSlop = 18;
}  // namespace

void HouseDrag::Update() {
  HouseManager* house = HouseManager::instance.Get();
  ViewObject* strip = house != nullptr ? house->houseContainer.Get() : nullptr;
  if (strip == nullptr) return;
  Input& input = GetEngine().GetInput();

  if (input.IsPointerDown()) {
    if (!tracking_) {
      tracking_ = true;
      const Vec2 at = input.PressPosition();
      const ViewObject* target = input.PressedObject();
      const bool onStrip = target == nullptr || target == &GetObject() || target->IsChildOf(*strip);
      // Decided once per press, so a finger that later leaves the band keeps its drag.
      draggable_ = onStrip && at.y <= bandTop && at.y >= bandBottom;
      startX_ = strip->localPosition.x;
    }
    if (draggable_) {
      const float dx = input.PointerPosition().x - input.PressPosition().x;
      if (!dragging_ && std::abs(dx) > kSlop) {
        dragging_ = true;
        input.CancelPress();
        house->DragStarted();
      }
      // Measured from the start of the press: from -500 with dx -40 the goal is -540, so a strip
      // now at -530 is scrolled by -10.
      if (dragging_) house->ScrollBy(startX_ + dx - strip->localPosition.x);
    }
  } else if (tracking_) {
    tracking_ = false;
    draggable_ = false;
    if (dragging_) {
      dragging_ = false;
      house->DragEnded();
    }
  }

  if (const float notches = input.WheelThisFrame(); notches != 0) {
    house->DragStarted();
    house->ScrollBy(notches * wheelStep);
    house->DragEnded();
  }
}

void HouseDrag::OnDisable() {
  tracking_ = false;
  draggable_ = false;
  // Once disabled, the release would go unseen, so a running drag is ended here.
  if (dragging_) {
    dragging_ = false;
    if (HouseManager* house = HouseManager::instance.Get()) house->DragEnded();
  }
}

void HouseDrag::Bind(Registry& registry) {
  registry.Add<HouseDrag>("HouseDrag")
      .Field("bandTop", &HouseDrag::bandTop)
      .Field("bandBottom", &HouseDrag::bandBottom)
      .Field("wheelStep", &HouseDrag::wheelStep);
}

}  // namespace fenomen
