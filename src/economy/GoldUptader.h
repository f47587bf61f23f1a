#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Registry;

// The gold counter on the indicator reward panel: the Text on child 1 of its
// own object. The newest one is `instance`; there is no duplicate check.
class GoldUptader : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<GoldUptader> instance;
  static constexpr float kLaterSeconds = 1.5f;
  static constexpr float kRefreshSeconds = 3.0f;

  void Awake() override;
  void OnEnable() override;

  // After a reward is paid: shows the wallet's balance 1.5 s later.
  void GiveGoldLater();
  // The wallet's in-memory balance, which agrees with "Gold" since only the
  // wallet writes it.
  void UpdateTextAfterGold();

 private:
  void SetCounter(int value);
  Routine RefreshLater();
};

}  // namespace fenomen
