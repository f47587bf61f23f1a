#include "progression/LevelRoad.h"

namespace fenomen::road {

bool RewardTake(Engine& /*engine*/) {
  return false;  // nothing there yet: no level road
}

}  // namespace fenomen::road
