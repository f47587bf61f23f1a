#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Hides the banner each time its object is shown (a screen the banner must
// not cover).
class BannerControl : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void OnEnable() override;
};

}  // namespace fenomen
