/*
 * Writes the balance into a panel's counter on enable, again three seconds later, and 1.5 seconds
 * after GiveGoldLater. The first two read the stored "Gold", the last reads the wallet's memory,
 * and all go through SetCounter, which does nothing when child 1 or its Text is absent.
 */
#include "economy/GoldUptader.h"

#include "economy/GoldManager.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void GoldUptader::Awake() {
  instance = Ref<GoldUptader>(*this);
}

void GoldUptader::OnEnable() {
  SetCounter(keys::Gold.Get(Store()));
  StartRoutine(RefreshLater());
}

void GoldUptader::GiveGoldLater() {
  // The call is made by name, so this string must match the operation registered in Bind.
  Invoke("UpdateTextAfterGold", kLaterSeconds);
}

void GoldUptader::UpdateTextAfterGold() {
  if (GoldManager* wallet = GoldManager::instance.Get()) SetCounter(wallet->gold);
}

void GoldUptader::SetCounter(int value) {
  ViewObject* holder = GetObject().Child(1);
  if (holder == nullptr) return;
  if (Text* text = holder->Get<Text>()) text->SetText(GoldManager::Digits(value));
}

Routine GoldUptader::RefreshLater() {
  co_await Seconds(kRefreshSeconds);
  // Picks up gold paid while the panel was already open.
  SetCounter(keys::Gold.Get(Store()));
}

void GoldUptader::Bind(Registry& registry) {
  // UpdateTextAfterGold is also the target of GiveGoldLater's delayed call.
  registry.Add<GoldUptader>("GoldUptader")
      .Op("GiveGoldLater", &GoldUptader::GiveGoldLater)
      .Op("UpdateTextAfterGold", &GoldUptader::UpdateTextAfterGold);
}

}  // namespace fenomen
