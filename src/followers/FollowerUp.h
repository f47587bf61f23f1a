#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// A label that counts up to a hundred thousand, then reads "1000000".
class FollowerUp : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<Text> text;
  std::int32_t num = 0;
  void Update() override;
};

}  // namespace fenomen
