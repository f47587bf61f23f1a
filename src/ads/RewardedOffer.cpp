/*
 * Turns the button's Watch operation into a rewarded video request for the placement set on the
 * object.
 */
#include "ads/RewardedOffer.h"

#include "ads/AdController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "services/SFXManager.h"

namespace fenomen {

void RewardedOffer::Watch() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  AdController* ads = AdController::Instance.Get();
  if (ads == nullptr) {
    GetLog().Warning("RewardedOffer: no ad controller on stage for placement {}", placement);
    return;
  }
  // ShowRewardedVideo takes no argument, so the placement has to be stored before the call.
  AdController::idNew = placement;
  ads->ShowRewardedVideo();
}

void RewardedOffer::Bind(Registry& registry) {
  registry.Add<RewardedOffer>("RewardedOffer")
      .Field("placement", &RewardedOffer::placement)
      .Op("Watch", &RewardedOffer::Watch);
}

}  // namespace fenomen
