/*
 * Splits wallet changes by sign into earned and spent totals, overall and per source, with
 * spending kept as positive numbers.
 */
#include "app/SimulateGoldBook.h"

namespace fenomen {

namespace {

// Unlike operator[], find adds no entry; an unseen source reads 0.
std::int64_t Lookup(const std::map<std::string, std::int64_t, std::less<>>& bySource,
                    std::string_view source) {
  const auto it = bySource.find(source);
  return it == bySource.end() ? 0 : it->second;
}

}  // namespace

void SimulateGoldBook::Record(std::string_view source, std::int32_t amount) {
  if (amount >= 0) {
    earned_ += amount;
    earnedBySource_[std::string(source)] += amount;
  } else {
    // Widened before negating, because the lowest int32 has no positive int32 counterpart.
    const std::int64_t spent = -static_cast<std::int64_t>(amount);
    spent_ += spent;
    spentBySource_[std::string(source)] += spent;
  }
}

std::int64_t SimulateGoldBook::EarnedFrom(std::string_view source) const {
  return Lookup(earnedBySource_, source);
}

std::int64_t SimulateGoldBook::SpentOn(std::string_view source) const {
  return Lookup(spentBySource_, source);
}

}  // namespace fenomen
