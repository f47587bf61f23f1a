/*
 * Follows the coins of a burst from the pool to their landing point. Activating the burst object
 * starts the first burst, and AddCoins starts a further one; an active child counts as a flying
 * coin and goes back to the idle pool when it lands.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy/EconomyScenes.h"
#include "economy/GoldTween.h"

namespace fenomen {
namespace {

class GoldTweenTest : public test::EconomyScenes {
 protected:
  GoldTween& Burst() { return *At("/Canvas/Burst").Get<GoldTween>(); }
  std::vector<ViewObject*> FlyingCoins() {
    std::vector<ViewObject*> flying;
    for (const auto& child : At("/Canvas/Burst").Children()) {
      if (child->ActiveSelf()) flying.push_back(child.get());
    }
    return flying;
  }
};

// The fixture's burst: pool of 6, spread 40, 0.5 to 1 s, from the "Start"
// marker at (100, -200) to the "Target" marker at (-300, 800).
TEST_F(GoldTweenTest, ABurstOfTenFromAPoolOfSixFliesSix) {
  Begin(kLevelEnd);
  At("/Canvas/Burst").SetActive(true);
  // The marker moving after creation does not move the landing point.
  At("/Canvas/Target").localPosition = {0, 0};
  // Taken before time moves, because landed coins turn inactive and FlyingCoins would no longer
  // return them.
  const std::vector<ViewObject*> flying = FlyingCoins();
  ASSERT_EQ(flying.size(), 6u);
  EXPECT_EQ(Burst().IdleCoins(), 0);
  for (ViewObject* coin : flying) {
    const Vec2 at = coin->WorldPosition();
    // 100 minus and plus the spread of 40.
    EXPECT_GE(at.x, 60.0f);
    EXPECT_LE(at.x, 140.0f);
    EXPECT_FLOAT_EQ(at.y, -200.0f) << "the spread is along x only";
  }
  // No flight is shorter than 0.5 s, so nothing has landed at 0.3 s; at 1.1 s even the longest
  // flight of 1 s is over.
  Driver().StepSeconds(0.3);
  EXPECT_EQ(Burst().Coins, 0);
  Driver().StepSeconds(0.8);
  EXPECT_EQ(Burst().Coins, 6);
  EXPECT_TRUE(FlyingCoins().empty());
  EXPECT_EQ(Burst().IdleCoins(), 6);
  for (ViewObject* coin : flying) {
    EXPECT_FLOAT_EQ(coin->WorldPosition().x, -300.0f);
    EXPECT_FLOAT_EQ(coin->WorldPosition().y, 800.0f);
  }
}

TEST_F(GoldTweenTest, LandedCoinsGoBackToThePoolForTheNextBurst) {
  Begin(kLevelEnd);
  At("/Canvas/Burst").SetActive(true);
  Driver().StepSeconds(1.1);
  Burst().AddCoins({0, 0}, 3);
  EXPECT_EQ(FlyingCoins().size(), 3u);
  EXPECT_EQ(Burst().IdleCoins(), 3);
  Driver().StepSeconds(1.1);
  // Coins adds up across bursts: 6 from the first and 3 from this one.
  EXPECT_EQ(Burst().Coins, 9);
  EXPECT_EQ(Burst().IdleCoins(), 6);
}

}  // namespace
}  // namespace fenomen
