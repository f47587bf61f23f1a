/*
 * Throws tagged texts up into place one by one, then keeps lifting the whole panel. Start gathers
 * the texts, sets them at their starting spot and launches the Throw routine; StartTrends and
 * LookTrends launch another. All of these routines share firstYLocation, which each text thrown
 * lowers.
 */
#include "level/TextThrowPure.h"

#include "ads/RewardedRequest.h"
#include "analytics/GameEvents.h"
#include "level/TextThrow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

void TextThrowPure::Awake() {
  sceneIndex = GetEngine().ActiveSceneIndex();
}

void TextThrowPure::Start() {
  resetfirstYLocation = firstYLocation;
  texts.clear();
  for (ViewObject* text : GetEngine().FindAllWithTag("Text")) {
    texts.emplace_back(*text);
    text->localPosition = {static_cast<float>(locationX), static_cast<float>(locationY)};
  }
  StartTrends();
}

void TextThrowPure::StartTrends() {
  StartRoutine(Throw());
}

void TextThrowPure::LookTrends() {
  StartTrends();
}

// The click is reported before the video is requested, so it counts even when the request is
// refused; a refusal only leaves a warning in the log.
void TextThrowPure::WatchAds() {
  GetEngine().Services().GetProductAnalytics().Progression(
      ProgressionStatus::Start, "Trends",
      LevelEventName(GetEngine().ActiveSceneIndex(), "Trends_Clicked"));
  if (!RequestRewardedVideo(TextThrow::kPlacement)) {
    GetLog().Warning("TextThrowPure: no ad controller on stage");
  }
}

// With the default fields the texts land at 100, 85, 70 and so on, one every 0.3 s.
Routine TextThrowPure::Throw() {
  Tweens& tweens = GetEngine().GetTweens();
  co_await Seconds(firstWait);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The reference is tested at its turn, since a text can go away during the waits. A missing
    // one still uses up its pause and its row, so the others keep their places.
    if (texts[i]) {
      tweens.MoveLocalY(*texts[i], static_cast<float>(firstYLocation), throwSpeedTime);
    }
    co_await Seconds(timeBetweenTrow);
    firstYLocation -= firstYLocationDecreseRate;
  }
  co_await Seconds(betweenGo);
  // The step is taken in the panel's own (local) space: a jump up, then a
  // short tween towards the same place that smooths what follows.
  for (;;) {
    // This loop has no exit of its own. By default a step of 15 every 0.3 s lifts the panel about
    // 50 units a second.
    ViewObject& panel = GetObject();
    const Vec2 up{panel.localPosition.x,
                  panel.localPosition.y + static_cast<float>(firstYLocationDecreseRate)};
    panel.localPosition = up;
    tweens.MoveLocal(panel, up, kStepSeconds);
    co_await Seconds(timeBetweenTrow);
  }
}

void TextThrowPure::Bind(Registry& registry) {
  registry.Add<TextThrowPure>("TextThrowPure")
      .Field("locationX", &TextThrowPure::locationX)
      .Field("locationY", &TextThrowPure::locationY)
      .Field("firstYLocation", &TextThrowPure::firstYLocation)
      .Field("resetfirstYLocation", &TextThrowPure::resetfirstYLocation)
      .Field("firstYLocationDecreseRate", &TextThrowPure::firstYLocationDecreseRate)
      .Field("timeBetweenTrow", &TextThrowPure::timeBetweenTrow)
      .Field("throwSpeedTime", &TextThrowPure::throwSpeedTime)
      .Field("firstWait", &TextThrowPure::firstWait)
      .Field("betweenGo", &TextThrowPure::betweenGo)
      .Op("StartTrends", &TextThrowPure::StartTrends)
      .Op("LookTrends", &TextThrowPure::LookTrends)
      .Op("WatchAds", &TextThrowPure::WatchAds);
}

}  // namespace fenomen
