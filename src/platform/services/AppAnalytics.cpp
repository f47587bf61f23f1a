/*
 * Packs a call into one AnalyticsEvent and hands it to the sender.
 */
#include "platform/services/AppAnalytics.h"

#include <string>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsSender.h"

namespace fenomen {

void AppAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                            std::int32_t value) {
  // The names are copied into the event, so the caller's views need only last for this call.
  sender_.Send({"AppAnalytics",
                "LogEvent",
                {{"name", std::string(name)},
                 {"parameterName", std::string(parameterName)},
                 {"value", std::int64_t{value}}}});
}

}  // namespace fenomen
