#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// A burst of coins flying to a fixed point, drawn from a pool of `maxCoins`
// copies of the coin template made once. A burst asking for more coins than
// are idle flies only the idle ones; the rest are not retried.
class GoldTween : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kBurstOnEnable = 10;

  Ref<ViewObject> target;      // where the coins land (read once, at creation)
  Ref<ViewObject> currentPos;  // where a burst on activation starts
  std::string coinTemplate;    // a template under assets/templates
  std::int32_t maxCoins = 0;
  float spread = 0;  // world units either side along x
  float minAnimDuration = 0;
  float maxAnimDuration = 0;
  Ease easeType = kDefaultEase;
  // Coins that have landed.
  std::int32_t Coins = 0;

  void Awake() override;
  void OnEnable() override;

  void AddCoins(Vec2 position, int amount);

  int IdleCoins() const { return static_cast<int>(pool_.size()); }

 private:
  void FlyCoin(Vec2 from);

  std::deque<Ref<ViewObject>> pool_;
  Vec2 targetPosition_;
};

}  // namespace fenomen
