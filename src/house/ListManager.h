#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// On the house screen: each time the screen opens, the house restores its
// locks, its list of buyable props and the heroine (HouseManager::Enable).
class ListManager : public Behaviour {
 public:
  static void Bind(Registry& registry);
  void OnEnable() override;
};

}  // namespace fenomen
