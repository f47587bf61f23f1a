#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// On the house screen: the strip follows a press dragged sideways inside
// its band (mouse or touch) and the mouse wheel. The idle drift stops while
// the player scrolls and goes on a second after she stops.
class HouseDrag : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The strip's band on the canvas: presses outside it (the top bar, the
  // buy buttons) never drag.
  float bandTop = 780;
  float bandBottom = -600;
  // Strip units per wheel notch.
  float wheelStep = 160;

  void Update() override;
  void OnDisable() override;

 private:
  bool tracking_ = false;   // a press is being held
  bool draggable_ = false;  // it began where the strip can be dragged
  bool dragging_ = false;   // it moved far enough to be a drag
  float startX_ = 0;
};

}  // namespace fenomen
