#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Shows the banner again each time its object is shown (a live stream's
// result, after the stream hid it).
class BannerHideLive : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void OnEnable() override;
};

}  // namespace fenomen
