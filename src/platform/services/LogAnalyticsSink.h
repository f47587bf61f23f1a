#pragma once

#include "platform/services/AnalyticsSink.h"

namespace fenomen {

class Log;

// Events as debug lines of the development log, nothing on disk: the
// engine's sink when it keeps no files (tests, screenshots).
class LogAnalyticsSink : public AnalyticsSink {
 public:
  explicit LogAnalyticsSink(Log& log) : log_(log) {}
  void Write(const AnalyticsEvent& event) override;

 private:
  Log& log_;
};

}  // namespace fenomen
