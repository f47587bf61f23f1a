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
  PrefStore& store = Store();
  // "Level1Started" is level 1's own start flag. A save from before the
  // launch had its own flag holds it from here, never from level 1 (the
  // splash always ran first): the launch was reported, level 1's start not.
  if (!keys::FirstLaunchSent.Has(store) && keys::Level1Started.Has(store)) {
    keys::FirstLaunchSent.Set(store, 1);
    keys::Level1Started.Delete(store);
  }
  SendOnce(store, keys::FirstLaunchSent,
           [&] { analytics.Progression(ProgressionStatus::Start, "Level1Started", "Level1"); });
}

void AnalyticsStarter::Bind(Registry& registry) {
  registry.Add<AnalyticsStarter>("AnalyticsStarter");
}

}  // namespace fenomen
