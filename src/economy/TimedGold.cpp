#include "economy/TimedGold.h"

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen::timedGold {

bool HideBalloon(Engine& engine) {
  ViewObject* holder = engine.FindWithTag(kBalloonTag);
  ViewObject* balloon = holder != nullptr ? holder->Child(0) : nullptr;
  if (balloon == nullptr) return false;
  balloon->SetActive(false);
  return true;
}

bool RewardBallonCompleted(Engine& /*engine*/) {
  return false;  // nothing there yet: the balloon pays no gold of its own
}

}  // namespace fenomen::timedGold
