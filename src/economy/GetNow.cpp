/*
 * Turns a tap on the object's own button into an analytics event followed by a rewarded video
 * request. Awake stores the active scene index, which Claim later puts into the event's level
 * name, and attaches the listener.
 */
#include "economy/GetNow.h"

#include "ads/RewardedRequest.h"
#include "analytics/GameEvents.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

void GetNow::Awake() {
  sceneIndex = GetEngine().ActiveSceneIndex();
  // On its first showing, so a tap in that very frame already reaches it.
  Button* button = GetObject().Get<Button>();
  if (button == nullptr) {
    GetLog().Warning("GetNow: {} has no Button", GetObject().Path());
    return;
  }
  // Earlier listeners go first, so one tap makes one claim.
  button->RemoveAllListeners();
  // The listener holds a Ref and resolves it at tap time, so a tap after this component is gone
  // does nothing.
  Ref<GetNow> self(*this);
  button->AddListener([self] {
    if (GetNow* me = self.Get()) me->Claim();
  });
}

void GetNow::Claim() {
  GetEngine().Services().GetProductAnalytics().Progression(
      ProgressionStatus::Start, "PopUp50K", LevelEventName(sceneIndex, "Claim_Clicked"));
  RequestRewardedVideo(3);
}

void GetNow::Bind(Registry& registry) {
  registry.Add<GetNow>("GetNow").Op("Claim", &GetNow::Claim);
}

}  // namespace fenomen
