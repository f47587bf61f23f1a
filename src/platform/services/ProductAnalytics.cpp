/*
 * Packs each call into an event made of the service's name, the operation and named text fields,
 * and passes it straight to the shared sender. Nothing is stored here except whether the start
 * event has gone out.
 */
#include "platform/services/ProductAnalytics.h"

#include <string>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsSender.h"

namespace fenomen {

namespace {
// Recorded events are looked up by this exact text, as in RecordingAnalyticsSink::Lines.
constexpr const char* kService = "ProductAnalytics";
}

void ProductAnalytics::Initialize() {
  if (initialized_) return;
  // Set before sending, so a second call adds no second start event.
  initialized_ = true;
  sender_.Send({kService, "Initialize", {}});
}

void ProductAnalytics::Progression(ProgressionStatus status, std::string_view partOne,
                                   std::string_view partTwo) {
  // The views are copied into strings, so the event does not depend on the caller's text.
  sender_.Send({kService,
                "Progression",
                {{"status", std::string(Name(status))},
                 {"partOne", std::string(partOne)},
                 {"partTwo", std::string(partTwo)}}});
}

void ProductAnalytics::Design(std::string_view eventId) {
  sender_.Send({kService, "Design", {{"eventId", std::string(eventId)}}});
}

void ProductAnalytics::AdEvent(AdAction action, AdType adType, std::string_view sdkName,
                               std::string_view placement) {
  sender_.Send({kService,
                "AdEvent",
                {{"action", std::string(Name(action))},
                 {"adType", std::string(Name(adType))},
                 {"sdkName", std::string(sdkName)},
                 {"placement", std::string(placement)}}});
}

std::string_view ProductAnalytics::Name(ProgressionStatus status) {
  // Any status other than Complete is spelled "Start".
  return status == ProgressionStatus::Complete ? "Complete" : "Start";
}

std::string_view ProductAnalytics::Name(AdAction /*action*/) {
  return "RewardReceived";
}

std::string_view ProductAnalytics::Name(AdType /*type*/) {
  return "RewardedVideo";
}

}  // namespace fenomen
