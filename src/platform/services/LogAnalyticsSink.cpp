/*
 * Logs each analytics event as one debug line built from its own description.
 */
#include "platform/services/LogAnalyticsSink.h"

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"

namespace fenomen {

void LogAnalyticsSink::Write(const AnalyticsEvent& event) {
  log_.Debug("analytics: {}", event.Describe());
}

}  // namespace fenomen
