#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// The feed panel a right outfit posts: three counters (likes, comments,
// shares) that run up on their own towards targets of their own.
class TiktokPanel : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kMinTarget = 100000;
  static constexpr int kMaxTarget = 1000000;  // not included

  Ref<Text> text1, text2, text3;

  void Start() override;

 private:
  // Waits a frame, draws its target, then from 0 adds a step drawn from
  // minStep <= s < maxStep every `pause` seconds (and a frame) until there.
  Routine Count(Ref<Text> text, int minStep, int maxStep, double pause);
};

}  // namespace fenomen
