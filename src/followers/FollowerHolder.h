#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The button that opens the milestone panel (child 0 of the object tagged
// "Mile"), where a screen has one.
class FollowerHolder : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void OpenMileStonePanel();
};

}  // namespace fenomen
