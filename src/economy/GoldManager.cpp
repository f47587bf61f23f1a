/*
 * Keeps the gold balance in memory and in the preference store, and reports gives and spends to
 * the ledger when there is one. Awake claims the single instance, then Start forces, seeds or
 * loads the balance. Start has to run before the first give or spend: until then `gold` is 0, and
 * a give would overwrite the stored balance with the bare amount.
 */
#include "economy/GoldManager.h"

#include <fmt/format.h>

#include "economy/GoldCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void GoldManager::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, instance);
}

void GoldManager::Start() {
  // A copy that lost the claim leaves the store and the ledger alone.
  if (!claimed_) return;
  PrefStore& store = Store();
  if (customGold) {
    keys::Gold.Set(store, goldAmount);
    gold = keys::Gold.Get(store);
  } else if (!keys::Gold.Has(store)) {
    // Only a missing key is seeded: a stored 0 is a real, spent-out balance.
    gold = 100;
    keys::Gold.Set(store, gold);
    if (ledger != nullptr) ledger->Record(gold_source::kStart, gold);
  } else {
    gold = keys::Gold.Get(store);
  }
}

void GoldManager::GiveGold(std::int32_t amount, std::string_view source) {
  GiveGoldDontUpdate(amount, source);
  UpdateGold();
}

// Stores the new balance at once but leaves the counter's text as it was until UpdateGold is
// called. RewardBalloon relies on this to pay before its shower and refresh after it.
void GoldManager::GiveGoldDontUpdate(std::int32_t amount, std::string_view source) {
  gold = Add(gold, amount);
  keys::Gold.Set(Store(), gold);
  if (ledger != nullptr) ledger->Record(source, amount);
}

void GoldManager::SpendGold(std::int32_t amount, std::string_view source) {
  gold = Subtract(gold, amount);
  keys::Gold.Set(Store(), gold);
  // Spending 30 is recorded as -30, as the ledger's sign rule asks.
  if (ledger != nullptr) ledger->Record(source, Subtract(0, amount));
  UpdateGold();
}

void GoldManager::UpdateGold() {
  ViewObject* holder = GetEngine().FindWithTag(gold::kTextTag);
  if (holder == nullptr) return;
  if (Text* text = holder->Get<Text>()) text->SetText(Digits(keys::Gold.Get(Store())));
}

std::int32_t GoldManager::Add(std::int32_t a, std::int32_t b) {
  // Unsigned addition wraps by definition, so 2147483647 + 1 gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t GoldManager::Subtract(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::string GoldManager::Digits(std::int32_t value) {
  return fmt::format("{}", value);
}

void GoldManager::Bind(Registry& registry) {
  // Scene data passes only an amount, so the lambdas let the source fall back to kScene.
  registry.Add<GoldManager>("GoldManager")
      .Field("customGold", &GoldManager::customGold)
      .Field("goldAmount", &GoldManager::goldAmount)
      .Op("GiveGold", [](GoldManager& g, int amount) { g.GiveGold(amount); })
      .Op("GiveGoldDontUpdate", [](GoldManager& g, int amount) { g.GiveGoldDontUpdate(amount); })
      .Op("SpendGold", [](GoldManager& g, int amount) { g.SpendGold(amount); })
      .Op("UpdateGold", &GoldManager::UpdateGold);
}

}  // namespace fenomen
