#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The level's costume pop-up (tagged "CostumePanel"): its three offers,
// Bunny, Military and Uniform, are children 0 to 2, each with its button on
// its child 2. Before the first frame each button is given one action: the
// video of its offer's placement (7, 8, 9).
class CostumePanel : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kButtonChild = 2;
  static constexpr int kFirstPlacement = 7;

  void Start() override;
};

}  // namespace fenomen
