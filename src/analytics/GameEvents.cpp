/*
 * Builds event names and sends events through the service it is given; the only state is the
 * caller's flag in the store.
 */
#include "analytics/GameEvents.h"

#include <fmt/format.h>

#include "platform/core/PrefStore.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

std::string LevelEventName(int sceneIndex, std::string_view what) {
  return fmt::format("Level_{}_{}", sceneIndex, what);
}

void SendProgressionAndDesign(ProductAnalytics& analytics, std::string_view partOne,
                              std::string_view name) {
  analytics.Progression(ProgressionStatus::Start, partOne, name);
  analytics.Design(name);
}

bool SendOnce(PrefStore& store, const IntKey& flag, const std::function<void()>& send) {
  // Presence counts, not the value: a flag stored as 0 also stops the send.
  if (flag.Has(store)) return false;
  // Sent before the flag is written, so if send throws, the next call tries again.
  send();
  flag.Set(store, 1);
  return true;
}

}  // namespace fenomen
