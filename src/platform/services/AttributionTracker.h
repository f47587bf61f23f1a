#pragma once

#include <cstddef>
#include <string_view>

namespace fenomen {

class AnalyticsSender;
class Log;

// The mobile attribution tracker: events named by a 6-character token of
// lower-case letters and digits. A bad token is logged and not sent, so a
// typo in the settings never reaches the tracker as a real event.
class AttributionTracker {
 public:
  static constexpr std::size_t kTokenLength = 6;

  AttributionTracker(AnalyticsSender& sender, Log& log) : sender_(sender), log_(log) {}

  void TrackEvent(std::string_view token);

  static bool IsValidToken(std::string_view token);

 private:
  AnalyticsSender& sender_;
  Log& log_;
};

}  // namespace fenomen
