/*
 * Checks a token's form and sends it as a one-field event, or logs a warning and sends nothing.
 */
#include "platform/services/AttributionTracker.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsSender.h"

namespace fenomen {

bool AttributionTracker::IsValidToken(std::string_view token) {
  if (token.size() != kTokenLength) return false;
  for (char c : token) {
    // Explicit ranges keep the check independent of the locale; upper case fails, so "abc123"
    // passes and "abc12X" is refused.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void AttributionTracker::TrackEvent(std::string_view token) {
  if (!IsValidToken(token)) {
    // Escaped: the token may come from a damaged settings file.
    log_.Warning("AttributionTracker: {:?} is not a 6-character token of a-z and 0-9; not sent",
                 token);
    return;
  }
  sender_.Send({"AttributionTracker", "TrackEvent", {{"token", std::string(token)}}});
}

}  // namespace fenomen
