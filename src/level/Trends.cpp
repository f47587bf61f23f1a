/*
 * Forwards a reveal request to the current TextThrow instance, when there is one.
 */
#include "level/Trends.h"

#include "level/TextThrow.h"

namespace fenomen::trends {

bool LookTrends(Engine& /*engine*/) {
  TextThrow* trends = TextThrow::instance.Get();
  if (trends == nullptr) return false;
  trends->LookTrends();
  return true;
}

}  // namespace fenomen::trends
