#include "analytics/GameEvents.h"

#include <fmt/format.h>

#include "platform/core/PrefStore.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

std::string LevelEventName(int sceneIndex, std::string_view what) {
  return fmt::format("Level_{}_{}", sceneIndex, what);
}

std::string LevelFlag(int sceneIndex, std::string_view what) {
  return fmt::format("Level{}{}", sceneIndex, what);
}

void SendProgressionAndDesign(ProductAnalytics& analytics, std::string_view partOne,
                              std::string_view name) {
  analytics.Progression(ProgressionStatus::Start, partOne, name);
  analytics.Design(name);
}

bool SendOnce(PrefStore& store, std::string_view flag, const std::function<void()>& send) {
  if (store.HasKey(flag)) return false;
  send();
  store.SetInt(flag, 1);
  return true;
}

}  // namespace fenomen
