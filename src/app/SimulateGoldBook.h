#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "economy/GoldLedger.h"

namespace fenomen {

// Adds up one simulated player's gold by source, as the wallet reports it.
class SimulateGoldBook : public GoldLedger {
 public:
  void Record(std::string_view source, std::int32_t amount) override;

  std::int64_t Earned() const { return earned_; }
  std::int64_t Spent() const { return spent_; }
  std::int64_t EarnedFrom(std::string_view source) const;
  std::int64_t SpentOn(std::string_view source) const;

 private:
  std::int64_t earned_ = 0;
  std::int64_t spent_ = 0;
  std::map<std::string, std::int64_t, std::less<>> earnedBySource_;
  std::map<std::string, std::int64_t, std::less<>> spentBySource_;
};

}  // namespace fenomen
