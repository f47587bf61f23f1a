#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

// A plain gold counter: the Text on its own object shows the stored "Gold"
// whenever it appears.
class ShowGold : public Behaviour {
 public:
  void OnEnable() override;
  void UpdateGolds();
};

}  // namespace fenomen
