/*
 * Works on the won flags and slot numbers alone and keeps no state, so the caller passes the
 * current slot and flags on each call.
 */
#include "wardrobe/OutfitRules.h"

#include <fmt/format.h>

namespace fenomen::wardrobe {

std::optional<int> StartSlot(std::optional<int> whichClothe, const SlotsWon& won) {
  const int slot = whichClothe.value_or(0);
  if (slot < 0 || slot >= static_cast<int>(won.size())) return std::nullopt;
  if (won[static_cast<std::size_t>(slot)]) return std::nullopt;
  return slot;
}

std::optional<int> NextSlot(int number, const SlotsWon& won) {
  const int slots = static_cast<int>(won.size());
  // Number 2 starts the search at 3, while 6 wraps to 0, as does a number below -1.
  const int from = number + 1 >= slots || number + 1 < 0 ? 0 : number + 1;
  for (int i = from; i < slots; ++i) {
    if (!won[static_cast<std::size_t>(i)]) return i;
  }
  for (int i = 0; i < slots; ++i) {
    if (!won[static_cast<std::size_t>(i)]) return i;
  }
  return std::nullopt;
}

float ProgressTarget(float fillRate, int counter) {
  return fillRate * static_cast<float>(counter);
}

std::string ProgressText(float progress) {
  if (progress > 1.0f) return "%100";
  return fmt::format("%{:.0f}", progress * 100.0f);
}

}  // namespace fenomen::wardrobe
