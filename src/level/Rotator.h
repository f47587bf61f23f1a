#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Turns its object at a steady speed (degrees a second, counter-clockwise).
class Rotator : public Behaviour {
 public:
  static void Bind(Registry& registry);

  float speed = 0;

  void Update() override;
};

}  // namespace fenomen
