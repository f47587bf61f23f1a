#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// A label that counts up fast for as long as it is shown.
class FollowerCount : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::int32_t number = 0;
  Ref<Text> follower;
  void Update() override;
};

}  // namespace fenomen
