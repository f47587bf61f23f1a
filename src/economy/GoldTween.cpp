/*
 * Recycles a fixed set of coin copies. Awake fills the pool with inactive coins, FlyCoin takes one
 * from the front, and the end of its flight puts it back and counts it as landed. Coins in flight
 * are not in the pool, so none can be picked twice. Awake has to come before the first burst,
 * since it sets both the pool and the landing point.
 */
#include "economy/GoldTween.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/TweenHandle.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void GoldTween::Awake() {
  // The coins fly to where the marker stands now, even if it moves later.
  if (target) targetPosition_ = target->WorldPosition();
  for (int i = 0; i < maxCoins; ++i) {
    ViewObject* coin = GetEngine().Instantiate(coinTemplate, &GetObject());
    // After one failed copy the pool stays at the size reached so far.
    if (coin == nullptr) break;
    coin->SetActive(false);
    pool_.push_back(Ref<ViewObject>(*coin));
  }
}

void GoldTween::OnEnable() {
  if (currentPos) AddCoins(currentPos->WorldPosition(), kBurstOnEnable);
}

void GoldTween::AddCoins(Vec2 position, int amount) {
  for (int i = 0; i < amount; ++i)
    FlyCoin(position);
}

void GoldTween::FlyCoin(Vec2 from) {
  // A coin destroyed from outside is dropped from the pool.
  while (!pool_.empty() && !pool_.front())
    pool_.pop_front();
  // With 6 idle coins, a burst of 10 flies six and its last four calls end here.
  if (pool_.empty()) return;
  Ref<ViewObject> coin = pool_.front();
  pool_.pop_front();
  Random& random = GetEngine().GetRandom();
  coin->SetActive(true);
  // Only x is scattered: from x 100 with a spread of 20, coins start between 80 and 120 at the
  // same height.
  coin->SetWorldPosition({from.x + random.Range(-spread, spread), from.y});
  const float duration = random.Range(minAnimDuration, maxAnimDuration);
  // The flight may end after this component or the coin is gone, so the handler holds both by Ref
  // and checks them.
  Ref<GoldTween> self(*this);
  GetEngine()
      .GetTweens()
      .Move(*coin, targetPosition_, duration)
      .SetEase(easeType)
      .OnComplete([self, coin] {
        GoldTween* tween = self.Get();
        if (tween == nullptr || !coin) return;
        coin->SetActive(false);
        tween->pool_.push_back(coin);
        ++tween->Coins;
      });
}

void GoldTween::Bind(Registry& registry) {
  registry.Add<GoldTween>("GoldTween")
      .Field("target", &GoldTween::target)
      .Field("currentPos", &GoldTween::currentPos)
      .Field("coinTemplate", &GoldTween::coinTemplate)
      .Field("maxCoins", &GoldTween::maxCoins)
      .Field("spread", &GoldTween::spread)
      .Field("minAnimDuration", &GoldTween::minAnimDuration)
      .Field("maxAnimDuration", &GoldTween::maxAnimDuration)
      .Field("easeType", &GoldTween::easeType)
      .Field("Coins", &GoldTween::Coins);
}

}  // namespace fenomen
