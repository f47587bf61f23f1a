#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// A label that counts down to "0".
class FollowerDown : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<Text> text;
  std::int32_t num = 0;
  void Update() override;
};

}  // namespace fenomen
