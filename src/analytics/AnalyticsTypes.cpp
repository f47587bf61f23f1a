/*
 * Hands the registry to AnalyticsStarter, which adds itself to it.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/AnalyticsStarter.h"
#include "platform/core/Registry.h"

namespace fenomen {

void RegisterAnalyticsTypes(Registry& registry) {
  AnalyticsStarter::Bind(registry);
}

}  // namespace fenomen
