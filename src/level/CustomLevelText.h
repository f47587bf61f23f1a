#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

// Shows the active scene's index on the Text of its object.
class CustomLevelText : public Behaviour {
 public:
  void Start() override;
};

}  // namespace fenomen
