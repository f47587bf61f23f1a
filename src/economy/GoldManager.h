#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/GoldLedger.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;

// The gold wallet, kept for the whole run. It alone writes "Gold": every give
// or spend works on the in-memory `gold` and then overwrites the stored value.
// Nothing clamps the balance or checks it against zero; callers that spend
// compare the stored "Gold" with the price first.
class GoldManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<GoldManager> instance;
  // Hears of every change with its source (null: nobody listens).
  static inline GoldLedger* ledger = nullptr;

  // Debug switch: every start forces the balance to `goldAmount`.
  bool customGold = false;
  std::int32_t goldAmount = 0;
  // The balance in memory; it leads during play.
  std::int32_t gold = 0;

  void Awake() override;
  void Start() override;

  void GiveGold(std::int32_t amount, std::string_view source = gold_source::kScene);
  void GiveGoldDontUpdate(std::int32_t amount, std::string_view source = gold_source::kScene);
  void SpendGold(std::int32_t amount, std::string_view source = gold_source::kScene);
  // Writes the stored "Gold" into the Text on the object tagged "GoldText",
  // when there is one.
  void UpdateGold();

  // Balance arithmetic wraps around like the 32-bit integer it is, instead of
  // being undefined on overflow.
  static std::int32_t Add(std::int32_t a, std::int32_t b);
  static std::int32_t Subtract(std::int32_t a, std::int32_t b);
  // Plain decimal digits, a minus sign when negative.
  static std::string Digits(std::int32_t value);

 private:
  bool claimed_ = false;
};

}  // namespace fenomen
