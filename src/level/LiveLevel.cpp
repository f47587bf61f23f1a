#include "level/LiveLevel.h"

namespace fenomen::live {

bool RewardButton(Engine& /*engine*/) {
  return false;  // nothing there yet: no live-stream levels
}

}  // namespace fenomen::live
