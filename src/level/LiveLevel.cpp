/*
 * Hands the reward to the live manager on stage, which may still refuse it.
 */
#include "level/LiveLevel.h"

#include "level/LiveManager.h"

namespace fenomen::live {

bool RewardButton(Engine& /*engine*/) {
  LiveManager* manager = LiveManager::instance.Get();
  if (manager == nullptr) return false;
  manager->RewardButton();
  return true;
}

}  // namespace fenomen::live
