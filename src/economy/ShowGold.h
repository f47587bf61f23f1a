#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// A plain gold counter: the Text on its own object shows the stored "Gold"
// whenever it appears.
class ShowGold : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void OnEnable() override;
  void UpdateGolds();
};

}  // namespace fenomen
