#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace fenomen {

class Registry;

// An axis-aligned box that reports when it starts and stops overlapping
// another area: every behaviour of both objects gets OnTriggerEnter2D /
// OnTriggerExit2D with the other object (TriggerSystem runs after each
// fixed step).
class TriggerArea2D : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Vec2 size;    // (0, 0) = the object's size
  Vec2 offset;  // from the object's centre, in its local units

  // The world box, world scale applied (rotation is ignored).
  struct Box {
    Vec2 min;
    Vec2 max;
  };
  Box WorldBox() const;

  // Counted by the trigger system, which skips its search while none is on.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fenomen
