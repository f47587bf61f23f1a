/*
 * Checks the gold counters of the level-end scene against the balance behind them. The tests start
 * that scene through Begin, directly or by way of FinishFirstLevel, then raise the balance with
 * GiveGoldDontUpdate so that the labels lag behind it. They activate a counter or ask it to
 * refresh, and step headless time to just before and just after the change. The figures build on
 * the 100 that a fresh store is seeded with.
 */
#include <gtest/gtest.h>

#include "economy/EconomyScenes.h"
#include "economy/GoldManager.h"
#include "economy/GoldUpdate.h"
#include "economy/GoldUptader.h"
#include "economy/ShowGold.h"

namespace fenomen {
namespace {

class GoldDisplaysTest : public test::EconomyScenes, public ::testing::WithParamInterface<int> {
 protected:
  // What a finished first level leaves behind: the award given without a
  // refresh and the answer stored, then the level-end card shows.
  void FinishFirstLevel(int answer) {
    Begin(kLevelEnd);
    Wallet().GiveGoldDontUpdate(50);
    Store().SetInt("Answer", answer);
    At("/Canvas/Card").SetActive(true);
  }
};

TEST_P(GoldDisplaysTest, LevelEndCounterShowsTheAwardTwoSecondsLater) {
  FinishFirstLevel(GetParam());
  EXPECT_EQ(TextAt("/Canvas/Card/Counter"), "100");
  EXPECT_EQ(Store().GetInt("PanelNew"), 1);
  // 1.9 s and then 0.2 s more bracket the two-second delay, so a reveal that comes too early fails
  // as well as one that never comes.
  Driver().StepSeconds(1.9);
  EXPECT_EQ(TextAt("/Canvas/Card/Counter"), "100");
  Driver().StepSeconds(0.2);
  EXPECT_EQ(TextAt("/Canvas/Card/Counter"), "150");
}

TEST_P(GoldDisplaysTest, GoldPictureHiddenOnlyAfterAWrongAnswer) {
  FinishFirstLevel(GetParam());
  EXPECT_EQ(At("/Canvas/Card/Golds").ActiveSelf(), GetParam() != 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, GoldDisplaysTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Right" : "Wrong"; });

// The plain TEST_F cases share the parameterised fixture but have no parameter, so they must not
// call GetParam.
TEST_F(GoldDisplaysTest, RewardTake2RevealsANewerBalanceAfterTwoSeconds) {
  FinishFirstLevel(1);
  // Lets the card's own reveal finish at 150 first, so the later step to 180 can only come from
  // RewardTake2.
  Driver().StepSeconds(2.1);
  Wallet().GiveGoldDontUpdate(30);
  At("/Canvas/Card").Get<GoldUpdate>()->RewardTake2();
  Driver().StepSeconds(1.9);
  EXPECT_EQ(TextAt("/Canvas/Card/Counter"), "150");
  Driver().StepSeconds(0.2);
  EXPECT_EQ(TextAt("/Canvas/Card/Counter"), "180");
}

TEST_F(GoldDisplaysTest, IndicatorCounterRefreshesAfterThreeSecondsAndOnGiveGoldLater) {
  Begin(kLevelEnd);
  At("/Canvas/Indicator").SetActive(true);
  ASSERT_EQ(GoldUptader::instance.Get(), At("/Canvas/Indicator").Get<GoldUptader>());
  EXPECT_EQ(TextAt("/Canvas/Indicator/Count"), "100");
  Wallet().GiveGoldDontUpdate(20);
  Driver().StepSeconds(3.1);
  EXPECT_EQ(TextAt("/Canvas/Indicator/Count"), "120");
  Wallet().GiveGoldDontUpdate(5);
  GoldUptader::instance->GiveGoldLater();
  // The refresh asked for by GiveGoldLater must land between 1.4 and 1.6 s after the call.
  Driver().StepSeconds(1.4);
  EXPECT_EQ(TextAt("/Canvas/Indicator/Count"), "120");
  Driver().StepSeconds(0.2);
  EXPECT_EQ(TextAt("/Canvas/Indicator/Count"), "125");
}

TEST_F(GoldDisplaysTest, PlainCounterShowsTheStoredBalanceWhenAskedOnly) {
  Begin(kLevelEnd);
  At("/Canvas/Plain").SetActive(true);
  EXPECT_EQ(TextAt("/Canvas/Plain"), "100");
  Wallet().GiveGoldDontUpdate(7);
  EXPECT_EQ(TextAt("/Canvas/Plain"), "100");
  At("/Canvas/Plain").Get<ShowGold>()->UpdateGolds();
  EXPECT_EQ(TextAt("/Canvas/Plain"), "107");
}

}  // namespace
}  // namespace fenomen
