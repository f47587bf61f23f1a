/*
 * Counts each event, then passes it to the current sink.
 */
#include "platform/services/AnalyticsSender.h"

namespace fenomen {

void AnalyticsSender::Send(const AnalyticsEvent& event) {
  ++sent_;
  sink_->Write(event);
}

}  // namespace fenomen
