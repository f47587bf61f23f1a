#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TweenHandle.h"

namespace fenomen {

class Registry;
class ViewObject;

// Hops its object up a little, then rests a second, for as long as it is
// shown. Shown again, it starts over from where it first stood: a hidden
// object's routines end, and a "+N" shown twice must rise twice.
class TextUp : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kHopSeconds = 0.2f;
  static constexpr float kRestSeconds = 1.0f;

  float step = 0.3f;  // scene units a hop

  void Start() override;
  void OnEnable() override;

 private:
  Routine Hop();
  bool started_ = false;
  Vec2 home_;
  TweenHandle hop_;
};

}  // namespace fenomen
