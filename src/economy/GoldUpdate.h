#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Registry;
class Text;

// The level-end gold counter. The level's 50 gold is already in "Gold" when
// it appears, given without a refresh; it shows the balance before the award
// and, two seconds later, the balance after it.
class GoldUpdate : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kLevelAward = 50;
  static constexpr float kRevealSeconds = 2.0f;

  Ref<Text> goldText;

  void Awake() override;
  void OnEnable() override;

  // For a claim button: the delayed reveal once more.
  void RewardTake2();

 private:
  void ShowBeforeAward();
  Routine RevealGold();
};

}  // namespace fenomen
