/*
 * Passes requests on to the reward balloon. Hiding finds it by tag, while the countdown and the
 * payout go through RewardBalloon::instance.
 */
#include "economy/TimedGold.h"

#include "economy/RewardBalloon.h"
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

bool GoldCountStart(Engine& /*engine*/) {
  RewardBalloon* balloon = RewardBalloon::instance.Get();
  if (balloon == nullptr) return false;
  balloon->GoldCountStart();
  return true;
}

bool RewardBallonCompleted(Engine& /*engine*/) {
  RewardBalloon* balloon = RewardBalloon::instance.Get();
  if (balloon == nullptr) return false;
  // True means the balloon was told, not that gold was paid: it ignores a second completion or one
  // without a tap.
  balloon->RewardBallonCompleted();
  return true;
}

}  // namespace fenomen::timedGold
