#include "ads/RewardedOffer.h"

#include "ads/AdController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "services/SFXManager.h"
#include "state/Keys.h"

namespace fenomen {

void RewardedOffer::Watch() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (storesRestartLevel) keys::RestartLevel.Set(Store(), GetEngine().ActiveSceneIndex());
  AdController* ads = AdController::Instance.Get();
  if (ads == nullptr) {
    GetLog().Warning("RewardedOffer: no ad controller on stage for placement {}", placement);
    return;
  }
  AdController::idNew = placement;
  ads->ShowRewardedVideo();
}

void RewardedOffer::Bind(Registry& registry) {
  registry.Add<RewardedOffer>("RewardedOffer")
      .Field("placement", &RewardedOffer::placement)
      .Field("storesRestartLevel", &RewardedOffer::storesRestartLevel)
      .Op("Watch", &RewardedOffer::Watch);
}

}  // namespace fenomen
