/*
 * Takes over the click of the Button on its object and turns it into a request for a rewarded
 * video. Start installs the handler; RestartLevel then stores the active scene's index, reports
 * the click and makes the request, in that order. The key and the report therefore stand even when
 * the request finds no ad controller.
 */
#include "level/RestartButton.h"

#include "ads/RewardedRequest.h"
#include "analytics/GameEvents.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "state/Keys.h"

namespace fenomen {

void RestartButton::Awake() {
  sceneIndex = GetEngine().ActiveSceneIndex();
}

void RestartButton::Start() {
  Button* button = GetObject().Get<Button>();
  if (button == nullptr) {
    GetLog().Warning("RestartButton: {} has no Button", GetObject().Path());
    return;
  }
  // Both the onClick list and the added listeners are emptied, so no earlier handler runs beside
  // this one.
  button->onClick.clear();
  button->RemoveAllListeners();
  // The listener holds a Ref and asks it at each click, so a click after this behaviour is gone
  // does nothing.
  Ref<RestartButton> self(*this);
  button->AddListener([self] {
    if (RestartButton* restart = self.Get()) restart->RestartLevel();
  });
}

void RestartButton::RestartLevel() {
  Engine& engine = GetEngine();
  const int n = engine.ActiveSceneIndex();
  keys::RestartLevel.Set(Store(), n);
  engine.Services().GetProductAnalytics().Progression(ProgressionStatus::Start, "Restart",
                                                      LevelEventName(n, "Restart_Clicked"));
  if (!RequestRewardedVideo(kPlacement)) {
    GetLog().Warning("RestartButton: no ad controller on stage");
  }
}

void RestartButton::Bind(Registry& registry) {
  registry.Add<RestartButton>("RestartButton")
      .Field("sceneIndex", &RestartButton::sceneIndex)
      .Op("RestartLevel", &RestartButton::RestartLevel);
}

}  // namespace fenomen
