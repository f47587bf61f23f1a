#pragma once

#include <string>
#include <vector>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsSink.h"

namespace fenomen {

// Keeps every event in memory, for tests and tools that read them back.
class RecordingAnalyticsSink : public AnalyticsSink {
 public:
  void Write(const AnalyticsEvent& event) override { events.push_back(event); }

  // Every event's Describe() line, oldest first.
  std::vector<std::string> Lines() const;
  // The lines of one service's operation ("ProductAnalytics", "Progression").
  std::vector<std::string> Lines(const std::string& service, const std::string& operation) const;
  void Clear() { events.clear(); }

  std::vector<AnalyticsEvent> events;
};

}  // namespace fenomen
