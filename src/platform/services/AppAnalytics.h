#pragma once

#include <cstdint>
#include <string_view>

namespace fenomen {

class AnalyticsSender;

// The app-analytics service: named events with one integer parameter.
// Fire and forget.
class AppAnalytics {
 public:
  explicit AppAnalytics(AnalyticsSender& sender) : sender_(sender) {}

  void LogEvent(std::string_view name, std::string_view parameterName, std::int32_t value);

 private:
  AnalyticsSender& sender_;
};

}  // namespace fenomen
