#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// A list that the player scrolls up and down: a press dragged vertically
// anywhere on the object moves `list` with it, within its two ends, and so
// does the mouse wheel (up shows the rows above).
class ListDrag : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> list;
  // The list's local y at its two ends.
  float minY = -772;
  float maxY = 772;
  // List units per wheel notch.
  float wheelStep = 200;

  void Update() override;
  void OnDisable() override;

 private:
  void MoveTo(float y);

  bool tracking_ = false;   // a press is being held
  bool draggable_ = false;  // it began on this object
  bool dragging_ = false;   // it moved far enough to be a drag
  float startY_ = 0;
};

}  // namespace fenomen
