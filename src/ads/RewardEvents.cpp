/*
 * Sends reward reports to two analytics services reached through the engine: app events go to one,
 * progression and ad events to the other.
 */
#include "ads/RewardEvents.h"

#include "platform/core/Engine.h"
#include "platform/services/AppAnalytics.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen::rewards {

void AppEvent(Engine& engine, std::string_view name) {
  // The count is fixed at 1, so each call reports one occurrence.
  engine.Services().GetAppAnalytics().LogEvent(name, "Count", 1);
}

void Progression(Engine& engine, std::string_view partOne, std::string_view partTwo) {
  engine.Services().GetProductAnalytics().Progression(ProgressionStatus::Start, partOne, partTwo);
}

void AdEvent(Engine& engine, std::string_view placement) {
  // Only the placement varies; the action, ad type and "Rewarded" are fixed.
  engine.Services().GetProductAnalytics().AdEvent(AdAction::RewardReceived, AdType::RewardedVideo,
                                                  "Rewarded", placement);
}

}  // namespace fenomen::rewards
