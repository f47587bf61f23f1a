#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Goes back to the splash 4 s after its scene starts.
class LoadNext : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void Start() override;
  // The delayed call's target: loads scene 0.
  void NextScene();
};

}  // namespace fenomen
