#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Image;
class Registry;
class Text;
class ViewObject;

// The level screen's gold pin, kept for the whole run: it counts down
// `duration` seconds of game time (from the start at every launch, it is
// not stored), then lights its button, which pays 10 gold once and starts
// the count-down again.
class TimerPinGold : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kGold = 10;
  static constexpr double kPaySeconds = 2.75;

  static inline Ref<TimerPinGold> instance;

  int duration = 180;
  int remainingDuration = 0;
  Ref<Text> pinBodyText;
  Ref<Image> pinBodyFill;
  Ref<Text> goldText;  // optional: a balance shown with the pin
  Ref<ViewObject> lightObj;
  Ref<ViewObject> goldButton;
  Ref<ViewObject> goldEffectHolder;

  void Awake() override;
  void Start() override;

  // Sets the seconds left and starts counting from there.
  void Being(int second);
  void TimerGoldButton();
  void OnEnd();

  bool Lit() const { return lit_; }

 private:
  Routine CountDown();
  Routine Pay();

  RoutineHandle countdown_;
  bool claimed_ = false;
  bool lit_ = false;
  bool paying_ = false;
};

}  // namespace fenomen
