#pragma once

namespace fenomen {

struct AnalyticsEvent;

// Where the analytics services' events go: the events file, the log, or a
// test's recording. A sink never throws and never stops the game; what it
// cannot write it reports in the log.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Write(const AnalyticsEvent& event) = 0;
};

}  // namespace fenomen
