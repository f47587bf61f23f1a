/*
 * Checks the house pins from countdown to payout. A pin is started through its named operation
 * with a length in seconds, the driver moves the time on, and the clock text, the ready state and
 * the balance are read at moments just before and just after a change. A tap starts a delayed
 * payout, so the balance is not to be read right after the click.
 */
#include <gtest/gtest.h>

#include <string>

#include "house/HouseGame.h"
#include "platform/core/Text.h"

namespace fenomen {
namespace {

using test::HouseGame;

std::string Clock(HouseGame& game, int slot) {
  return game.InHouse("Screen/Strip/Pins/Pin" + std::to_string(slot) + "/Clock/Time")
      ->Get<Text>()
      ->text;
}

TEST(HousePinsTest, ASixtySecondPinCountsDownAndIsReadyAtSixtyOne) {
  HouseGame game;
  game.OpenHouse();
  HouseManager& house = game.House();
  ASSERT_TRUE(game.GetEngine().CallOperation(house.GetObject(), "HouseManager.TimerPinGold", 60));
  EXPECT_EQ(Clock(game, 1), "01:00");
  // The clock moves in whole seconds: 59 ticks have passed after 59.5 s, which leaves 00:01.
  game.Driver().StepSeconds(59.5);
  EXPECT_EQ(Clock(game, 1), "00:01");
  game.Driver().StepSeconds(0.6);
  // At 60.1 s the clock is at zero but the pin is not ready; that takes one more tick, so it is
  // ready by 61.1 s.
  EXPECT_EQ(Clock(game, 1), "00:00");
  EXPECT_FALSE(house.PinReady(1));
  game.Driver().StepSeconds(1);
  EXPECT_TRUE(house.PinReady(1));
  EXPECT_TRUE(game.InHouse("Screen/Strip/Pins/Pin1/Glow")->ActiveSelf());

  // Collecting pays 10 gold 2.75 s in and counts the pin's own length again.
  game.SetGold(100);
  ASSERT_TRUE(game.Click(*house.PinButton(1)).Clicked());
  EXPECT_FALSE(house.PinReady(1));
  EXPECT_TRUE(game.InHouse("Screen/Strip/Pins/Pin1/Effect")->ActiveSelf());
  game.Driver().StepSeconds(2.6);
  // 2.6 s is short of the payout and 2.9 s is past it, which brackets the 2.75 s delay.
  EXPECT_EQ(game.Gold(), 100);
  game.Driver().StepSeconds(0.3);
  EXPECT_EQ(game.Gold(), 110);
  EXPECT_EQ(game.InHouse("Screen/TopBar/GoldPill/Gold")->Get<Text>()->text, "110");
  EXPECT_EQ(Clock(game, 1), "01:00");
  game.Driver().StepSeconds(1.5);
  EXPECT_FALSE(game.InHouse("Screen/Strip/Pins/Pin1/Slide")->ActiveSelf());

  // A second tap on a pin that is counting pays nothing.
  ASSERT_TRUE(game.GetEngine().CallOperation(house.GetObject(), "HouseManager.TimerGoldButton"));
  game.Driver().StepSeconds(3);
  EXPECT_EQ(game.Gold(), 110);
}

TEST(HousePinsTest, AFollowerPinReachesTheCountTheNextLevelStartSees) {
  HouseGame game;
  game.OpenHouse();
  HouseManager& house = game.House();
  ASSERT_TRUE(
      game.GetEngine().CallOperation(house.GetObject(), "HouseManager.TimerPinFollower", 0));
  game.Driver().StepSeconds(1.1);
  ASSERT_TRUE(house.PinReady(4));
  // The pin pays 10,000, so 990,000 lands exactly on 1,000,000, both in the running Follower and
  // in the stored key.
  game.SetFollowers(990000);
  ASSERT_TRUE(
      game.GetEngine().CallOperation(house.GetObject(), "HouseManager.TimerFollowerButton"));
  game.Driver().StepSeconds(3);
  EXPECT_FLOAT_EQ(Follower::instance->follower, 1000000);
  EXPECT_FLOAT_EQ(keys::Follower.Get(game.Store()), 1000000);
}

TEST(HousePinsTest, EveryPinCountsFromItsOwnLengthAtStartAndKeepsCountingWhileClosed) {
  HouseGame game;
  HouseManager& house = game.House();
  // The house started in the splash; it is closed and stays so.
  for (const int slot : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    EXPECT_GT(house.Remaining(slot), 0) << slot;
  }
  const int before = house.Remaining(3);
  game.Driver().StepSeconds(10);
  // The tolerance of one covers a tick falling on either side of the 10 s.
  EXPECT_NEAR(house.Remaining(3), before - 10, 1);
  EXPECT_FALSE(game.Shown());
}

}  // namespace
}  // namespace fenomen
