#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Hides the level-end gold picture after a wrong answer ("Answer" 2).
class GoldStop : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> golds;

  void OnEnable() override;
};

}  // namespace fenomen
