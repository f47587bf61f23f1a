#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// The follower offer's reward label: a tenth of the current count.
class Update50K : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<Text> followerText;
  void OnEnable() override;
};

}  // namespace fenomen
