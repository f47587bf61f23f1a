#include "level/Trends.h"

namespace fenomen::trends {

bool LookTrends(Engine& /*engine*/) {
  return false;  // nothing there yet: no trends texts
}

}  // namespace fenomen::trends
