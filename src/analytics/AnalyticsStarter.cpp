#include "analytics/AnalyticsStarter.h"

#include "analytics/GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "state/Keys.h"

namespace fenomen {

void AnalyticsStarter::Start() {
  ProductAnalytics& analytics = GetEngine().Services().GetProductAnalytics();
  analytics.Initialize();
  SendOnce(Store(), keys::Level1Started,
           [&] { analytics.Progression(ProgressionStatus::Start, "Level1Started", "Level1"); });
}

void AnalyticsStarter::Bind(Registry& registry) {
  registry.Add<AnalyticsStarter>("AnalyticsStarter");
}

}  // namespace fenomen
