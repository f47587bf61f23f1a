#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "house/HouseManager.h"
#include "platform/core/HeadlessDriver.h"
#include "state/Keys.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

// A 70 % player over 60 levels: she goes into the house when she can pay,
// buys what the deal shows her, and rooms open as her followers grow.
TEST(HouseAutoplayTest, ASeventyPercentPlayerFurnishesSeveralRoomsInSixtyLevels) {
  test::RealGame game;
  ASSERT_TRUE(game.Driver().Start(0));
  AutoplayOptions options;
  options.levels = 60;
  options.rightRate = 0.7;
  const AutoplaySummary s = AutoPlayer(game.Driver(), options).Run();
  ASSERT_FALSE(s.stuck) << s.stuckReason;
  EXPECT_GE(s.propsOwned, 5);
  EXPECT_GE(s.roomsOpen, 3);
  EXPECT_EQ(s.propsOwned, HouseManager::instance->PropsOwned());
  EXPECT_EQ(keys::bookshelfHolder.Get(game.Store()), 1) << "the first prop, at the tutorial";
  EXPECT_GE(s.gold, 0);
}

}  // namespace
}  // namespace fenomen
