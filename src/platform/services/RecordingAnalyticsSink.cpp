/*
 * Renders the recorded events as text lines in the order they were written, either all of them or
 * those of one operation.
 */
#include "platform/services/RecordingAnalyticsSink.h"

namespace fenomen {

std::vector<std::string> RecordingAnalyticsSink::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(events.size());
  for (const AnalyticsEvent& event : events)
    lines.push_back(event.Describe());
  return lines;
}

std::vector<std::string> RecordingAnalyticsSink::Lines(const std::string& service,
                                                       const std::string& operation) const {
  std::vector<std::string> lines;
  for (const AnalyticsEvent& event : events) {
    // Both names must match exactly; with no match the result is an empty list.
    if (event.service == service && event.operation == operation) {
      lines.push_back(event.Describe());
    }
  }
  return lines;
}

}  // namespace fenomen
