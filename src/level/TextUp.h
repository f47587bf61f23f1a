#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Hops its object up a little, once a second, for as long as it is shown.
class TextUp : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kHopSeconds = 0.2f;
  static constexpr float kRestSeconds = 1.0f;

  float step = 0.3f;  // scene units a hop

  void Start() override;

 private:
  Routine Hop();
};

}  // namespace fenomen
