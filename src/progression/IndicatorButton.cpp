/*
 * Wires the claim button in Awake; a tap then halts the needle's sweep, reports the tap and
 * requests the rewarded video. No gold is paid or fixed here.
 */
#include "progression/IndicatorButton.h"

#include "ads/RewardedRequest.h"
#include "analytics/GameEvents.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

void IndicatorButton::Awake() {
  sceneIndex = GetEngine().ActiveSceneIndex();
  // On its first showing, so a tap in that very frame already reaches it.
  Button* button = GetObject().Get<Button>();
  if (button == nullptr) {
    GetLog().Warning("IndicatorButton: {} has no Button", GetObject().Path());
    return;
  }
  button->RemoveAllListeners();
  // The listener keeps a Ref and resolves it at tap time, so a tap that finds the component gone
  // does nothing.
  Ref<IndicatorButton> self(*this);
  button->AddListener([self] {
    if (IndicatorButton* me = self.Get()) me->Claim();
  });
}

void IndicatorButton::Claim() {
  Engine& engine = GetEngine();
  // A missing meter, needle or animator only skips the stop; the report and the video request
  // still follow.
  if (ViewObject* meter = engine.FindWithTag("Indicator")) {
    ViewObject* needle = meter->Child(0);
    if (Animator* sweep = needle != nullptr ? needle->Get<Animator>() : nullptr) {
      sweep->SetSpeed(0);
    }
  }
  engine.Services().GetProductAnalytics().Progression(
      ProgressionStatus::Start, "Indicator", LevelEventName(sceneIndex, "Indicator_Clicked"));
  RequestRewardedVideo(4);
}

void IndicatorButton::Bind(Registry& registry) {
  registry.Add<IndicatorButton>("IndicatorButton").Op("Claim", &IndicatorButton::Claim);
}

}  // namespace fenomen
