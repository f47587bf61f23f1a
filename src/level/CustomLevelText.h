#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Shows the active scene's index on the Text of its object.
class CustomLevelText : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void Start() override;
};

}  // namespace fenomen
