#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;
class ViewObject;

// The level end's gold multiplier needle. It sweeps over zones tagged "2",
// "3" and "4" (100, 150 and 200 gold); the claim button stops it, fixes the
// amount under it (GoldAmount) and asks for the video of placement 4, whose
// reward pays that amount once.
//
// The needle's parent is the meter (tagged "Indicator", its animator sweeps
// the needle), its grandparent the multiplier (child 2: the claim and
// dismiss buttons) and its fourth ancestor the level-end panel.
class CollisionIndicator : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kGoldTextDelay = 1.5f;

  // The last one created.
  static inline Ref<CollisionIndicator> instance;

  int tempGold = 100;
  Ref<Text> tempText;
  int rewardGold = 0;
  Ref<ViewObject> blast1;
  Ref<ViewObject> blast2;
  Ref<ViewObject> goldBlast;

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter2D(ViewObject& other) override;

  void GoldAmount();
  // The video of placement 4 played to its end: pays rewardGold, once per
  // showing of the needle.
  void RewardTake();
  void IndicatorReward();
  void PanelCLose();
  void TextUpdateDis();

  // Ends the tweens of the level-end panel (its road, its buttons).
  void StopPanelTweens();
  bool Paid() const { return paid_; }

 private:
  ViewObject* Ancestor(int generations) const;
  void SetActions(bool shown);
  void SetNeedleOn(bool on);

  bool paid_ = false;
};

}  // namespace fenomen
