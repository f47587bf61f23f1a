#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AutoPlayer.h"
#include "followers/Follower.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

// The real game from the splash: the board is made once, grows at every
// level start and opens on the first arrival at a main level.
TEST(LeaderboardInPlayTest, TheBoardFollowsTheLevelsAndOpensOnTheFirstMainLevel) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  ASSERT_TRUE(driver.Start(0));
  AutoplayOptions options;
  options.levels = 15;
  const AutoplaySummary s = AutoPlayer(driver, options).Run();
  ASSERT_FALSE(s.stuck) << s.stuckReason;
  ASSERT_EQ(s.scene, 16);

  Follower* board = Follower::instance.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_FLOAT_EQ(board->follower, driver.Store().GetFloat("Follower"));
  EXPECT_GE(board->follower, 15 * 10000.0f);
  ViewObject* panel = driver.Find("/Leaderboard/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveSelf());

  std::ifstream in(std::string(FENOMEN_ASSETS_DIR) + "/templates/Leaderboard.json");
  const nlohmann::json settings = nlohmann::json::parse(in).at("components").at(0);
  const int grownAtLeast =
      settings.at("topTenMin").get<int>() + 16 * settings.at("topTenMinAfter").get<int>();
  for (const IntKey* rival : keys::kRivals) {
    const std::string& key = rival->Name();
    EXPECT_GE(driver.Store().GetInt(key), settings.at(key).get<int>() + grownAtLeast) << key;
  }

  // After the ranking her row shows the count she has now.
  driver.StepSeconds(2);
  ViewObject* count = driver.Find("/Leaderboard/Panel/Board/Row_you/Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->Get<Text>()->text, Follower::FollowerSimplifier(static_cast<float>(board->you)));
  EXPECT_EQ(board->you, static_cast<int>(driver.Store().GetFloat("Follower")));
}

}  // namespace
}  // namespace fenomen
