#pragma once

#include "platform/services/AnalyticsSink.h"

namespace fenomen {

struct AnalyticsEvent;

// The one way out of the four analytics services: passes each event to the
// sink in use and counts what was sent.
class AnalyticsSender {
 public:
  explicit AnalyticsSender(AnalyticsSink& sink) : sink_(&sink) {}

  void Send(const AnalyticsEvent& event);
  AnalyticsSink& Sink() const { return *sink_; }
  void SetSink(AnalyticsSink& sink) { sink_ = &sink; }
  // Events sent since start, whatever the sink made of them.
  int Sent() const { return sent_; }

 private:
  AnalyticsSink* sink_;
  int sent_ = 0;
};

}  // namespace fenomen
