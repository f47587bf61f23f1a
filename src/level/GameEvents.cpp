/*
 * Reports a scene's start and its end to the analytics services. Awake fetches the scene index and
 * the token, OnEnable clears the "EvetFlow" flag, Start sends the start event and OnDestroy sends
 * the completion. Other code steers the outcome through the two stored flags, which are read only
 * at those moments.
 */
#include "level/GameEvents.h"

#include <fmt/format.h>

#include "analytics/AnalyticsSettings.h"
#include "analytics/GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/AttributionTracker.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "state/Keys.h"

namespace fenomen {

void GameEvents::Awake() {
  sceneIndex = GetEngine().ActiveSceneIndex();
  levelLeftToken_ =
      AnalyticsSettings::LoadOrLog(GetEngine().Config().assetsDir, GetLog()).levelLeftToken;
}

void GameEvents::OnEnable() {
  // A nonzero value left in the store would silence both Start and OnDestroy, so it has to go
  // before Start reads it.
  keys::EvetFlow.Set(Store(), 0);
}

void GameEvents::Start() {
  // The splash is no level.
  if (keys::EvetFlow.Get(Store()) != 0 || sceneIndex == 0) return;
  ProductAnalytics& analytics = GetEngine().Services().GetProductAnalytics();
  SendOnce(Store(), keys::LevelStarted(sceneIndex), [&] {
    analytics.Progression(ProgressionStatus::Start, "World01",
                          fmt::format("Level{}Started", sceneIndex));
  });
}

void GameEvents::OnApplicationQuit() {
  // Quitting also destroys the scene, so OnDestroy needs this to tell the two apart.
  quitting_ = true;
}

void GameEvents::OnDestroy() {
  PrefStore& store = Store();
  // Nor is the splash's end a level's.
  if (!quitting_ && sceneIndex != 0 && keys::VideoReward.Get(store) != 1 &&
      keys::EvetFlow.Get(store) == 0) {
    PlatformServices& services = GetEngine().Services();
    // Stands outside SendOnce, so replaying scene 3 tracks the token again but not
    // "Level3Completed".
    services.GetAttributionTracker().TrackEvent(levelLeftToken_);
    SendOnce(store, keys::LevelCompleted(sceneIndex), [&] {
      services.GetProductAnalytics().Progression(ProgressionStatus::Complete, "World01",
                                                 fmt::format("Level{}Completed", sceneIndex));
    });
  }
  // Written only when set: the last scene of a run goes after the store has closed.
  if (keys::VideoReward.Get(store) != 0) keys::VideoReward.Set(store, 0);
}

void GameEvents::Bind(Registry& registry) {
  registry.Add<GameEvents>("GameEvents").Field("sceneIndex", &GameEvents::sceneIndex);
}

}  // namespace fenomen
