#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Clears the gold counter's flag ("PanelNew" = 0) each time its object is
// shown: a level starts with the level-end counter not yet seen.
class SwitchInter : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void OnEnable() override;
};

}  // namespace fenomen
