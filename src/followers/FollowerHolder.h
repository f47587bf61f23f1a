#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

// The button that opens the milestone panel (child 0 of the object tagged
// "Mile"), where a screen has one.
class FollowerHolder : public Behaviour {
 public:
  void OpenMileStonePanel();
};

}  // namespace fenomen
