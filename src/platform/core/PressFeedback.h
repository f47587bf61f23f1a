#pragma once

#include <vector>

#include "platform/core/Object.h"

namespace fenomen {

class ViewObject;

// How a button answers a finger: pressed, it is drawn pressed in (a little
// smaller, with all it holds); released, it springs back with a small
// overshoot. Only the drawing changes (ViewObject::drawScale): its
// transform, its tap box and any animation of its scale stay as they are.
class PressFeedback {
 public:
  static constexpr float kPressedScale = 0.92f;
  static constexpr double kSpringSeconds = 0.25;

  void Pressed(ViewObject& button);
  // The finger lifted, wherever it is.
  void Released();
  // Moves the springs on by `seconds` of real time.
  void Advance(double seconds);
  bool Busy() const { return held_ || !springs_.empty(); }

 private:
  struct Spring {
    Ref<ViewObject> object;
    double elapsed = 0;
  };
  Ref<ViewObject> held_;
  std::vector<Spring> springs_;
};

}  // namespace fenomen
