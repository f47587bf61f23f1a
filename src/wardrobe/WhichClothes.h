#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Marks an outfit slot: each time it shows, it is stored as the slot the
// outfit progress comes back to ("WhichClothe").
class WhichClothes : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::int32_t clotheNumber = 0;

  void OnEnable() override;
};

}  // namespace fenomen
