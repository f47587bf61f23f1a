#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The mystery box's button: the girl statue is won ("GirlStatue" = 1) and
// the house opens on it in the mansion view.
class MysteryBox : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void MysteryBoxButton();
};

}  // namespace fenomen
