/*
 * Plays the coin shower as a chain of routines: OnEnable starts Begin, which waits and calls
 * GoldStart, which starts Flow to spread the coins and then send them to the target. OnDisable
 * gathers them back in the middle. The child count taken in Awake bounds the loops of both, so
 * children appended later take no part.
 */
#include "economy/GoldRush.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "services/VibrationManager.h"

namespace fenomen {

void GoldRush::Awake() {
  goldNumber = GetObject().ChildCount();
}

void GoldRush::OnEnable() {
  StartRoutine(Begin());
}

Routine GoldRush::Begin() {
  co_await Seconds(delay);
  GoldStart();
}

void GoldRush::GoldStart() {
  if (GetObject().ActiveInHierarchy()) StartRoutine(Flow());
}

Routine GoldRush::Flow() {
  // A second wait on the same delay: with the default 0.1 the coins start about 0.2 s after the
  // object shows. Calling GoldStart directly skips the first wait.
  co_await Seconds(delay);
  Engine& engine = GetEngine();
  Tweens& tweens = engine.GetTweens();
  // The last child takes no part in the shower.
  const int coins = goldNumber - 1;
  const Vec2 centre = GetObject().WorldPosition();
  for (int i = 0; i < coins; ++i) {
    if (ViewObject* coin = GetObject().Child(i)) {
      tweens.Scale(*coin, scaleFactor, kPopSeconds);
      const float dx = engine.GetRandom().Range(rangeMin, rangeMax);
      const float dy = engine.GetRandom().Range(rangeMin, rangeMax);
      tweens.Move(*coin, {centre.x + dx, centre.y + dy}, spreadDuration);
    }
    co_await NextFrame();
  }
  // Counted from the last coin's start, not its landing: by default 0.4 s against a 0.3 s spread,
  // which leaves that coin about 0.1 s at rest.
  co_await Seconds(spreadAndWait);
  for (int j = 0; j < coins; ++j) {
    if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateGolds();
    ViewObject* coin = GetObject().Child(j);
    // The target's position is read as each coin leaves. Without a target the coins stay spread
    // out while the pulses still play.
    if (coin != nullptr && target) tweens.Move(*coin, target->WorldPosition(), kFlySeconds);
    co_await NextFrame();
  }
}

void GoldRush::OnDisable() {
  Tweens& tweens = GetEngine().GetTweens();
  const Vec2 centre = GetObject().WorldPosition();
  // The same bound as in Flow: 11 children give coins 0 to 9.
  for (int i = 0; i + 1 < goldNumber; ++i) {
    ViewObject* coin = GetObject().Child(i);
    if (coin == nullptr) continue;
    // A coin still on its way stops there, so the shrink is the only tween.
    tweens.KillTweensOf(*coin);
    tweens.Scale(*coin, 0.0f, kPopSeconds);
    coin->SetWorldPosition(centre);
  }
}

void GoldRush::Bind(Registry& registry) {
  registry.Add<GoldRush>("GoldRush")
      .Field("target", &GoldRush::target)
      .Field("delay", &GoldRush::delay)
      .Field("scaleFactor", &GoldRush::scaleFactor)
      .Field("rangeMin", &GoldRush::rangeMin)
      .Field("rangeMax", &GoldRush::rangeMax)
      .Field("spreadDuration", &GoldRush::spreadDuration)
      .Field("spreadAndWait", &GoldRush::spreadAndWait)
      .Op("GoldStart", &GoldRush::GoldStart);
}

}  // namespace fenomen
