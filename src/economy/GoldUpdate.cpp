/*
 * Shows the stored gold less the level award, then the full amount after a delay. It changes only
 * the text, not the balance, and each enable also sets the stored PanelNew to 1.
 */
#include "economy/GoldUpdate.h"

#include "economy/GoldManager.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "state/Keys.h"

namespace fenomen {

void GoldUpdate::Awake() {
  ShowBeforeAward();
}

void GoldUpdate::OnEnable() {
  keys::PanelNew.Set(Store(), 1);
  ShowBeforeAward();
  StartRoutine(RevealGold());
}

void GoldUpdate::RewardTake2() {
  StartRoutine(RevealGold());
}

void GoldUpdate::ShowBeforeAward() {
  if (goldText) {
    // A stored 150 shows as 100 until the reveal.
    goldText->SetText(
        GoldManager::Digits(GoldManager::Subtract(keys::Gold.Get(Store()), kLevelAward)));
  }
}

Routine GoldUpdate::RevealGold() {
  co_await Seconds(kRevealSeconds);
  // The store is read after the wait, so gold given or spent meanwhile is included.
  if (goldText) goldText->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
}

void GoldUpdate::Bind(Registry& registry) {
  registry.Add<GoldUpdate>("GoldUpdate")
      .Field("goldText", &GoldUpdate::goldText)
      .Op("RewardTake2", &GoldUpdate::RewardTake2);
}

}  // namespace fenomen
