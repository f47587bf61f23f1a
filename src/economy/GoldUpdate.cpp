#include "economy/GoldUpdate.h"

#include "economy/GoldManager.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"

namespace fenomen {

void GoldUpdate::Awake() {
  ShowBeforeAward();
}

void GoldUpdate::OnEnable() {
  Store().SetInt("PanelNew", 1);
  ShowBeforeAward();
  StartRoutine(RevealGold());
}

void GoldUpdate::RewardTake2() {
  StartRoutine(RevealGold());
}

void GoldUpdate::ShowBeforeAward() {
  if (goldText) {
    goldText->SetText(
        GoldManager::Digits(GoldManager::Subtract(Store().GetInt("Gold"), kLevelAward)));
  }
}

Routine GoldUpdate::RevealGold() {
  co_await Seconds(kRevealSeconds);
  if (goldText) goldText->SetText(GoldManager::Digits(Store().GetInt("Gold")));
}

}  // namespace fenomen
