#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;
class ViewObject;

// The flying reward balloon, on the object tagged "RewardBalloon" (child 0
// is the balloon). Its offer starts at 500 gold and, 3.5 s after it shows,
// counts down one a fixed step to 200; a tap fixes the offer and asks for
// the video of placement 18, whose reward pays that amount once.
class RewardBalloon : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kStartGold = 500;
  static constexpr int kLowestGold = 200;
  static constexpr double kCountDelay = 3.5;
  static constexpr double kPaySeconds = 2;

  // The last one created.
  static inline Ref<RewardBalloon> instance;
  // Balloons paid in this run (for the autoplay summary).
  static inline int paidCount = 0;

  int goldCount = kStartGold;
  int goldCountClick = 0;
  Ref<Text> goldText;
  Ref<ViewObject> goldRush;

  void Awake() override;

  void GoldCountStart();
  void RewardBalloonButton();
  // The balloon's video played to its end: its gold is paid (at once, so a
  // relaunch keeps it), the shower plays and the balloon goes.
  void RewardBallonCompleted();

  bool Paid() const { return paid_; }

 private:
  Routine CountDown();
  Routine Pay();
  void ShowCount();

  bool paid_ = false;
};

}  // namespace fenomen
