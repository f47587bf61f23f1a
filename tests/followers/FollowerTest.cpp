/*
 * Checks the leaderboard from the first draw of the rivals to the growth at each level. Launch
 * starts the game on the current save, so a second Launch acts as a relaunch, while FreshSave
 * begins anew. Tests set counts on Board() or in the store and then open the panel, which ranks
 * the rows, moves them to their slots and applies the top-ten state. That order matters, because
 * the ranking works from the values present when the panel opens.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "followers/Follower.h"
#include "followers/LeaderboardScene.h"
#include "platform/core/Animator.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/core/Text.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::LeaderboardScene;

// In the order that RowValue uses: the rivals take indexes 0 to 8 and the player is the last row,
// 9.
constexpr const char* kRowNames[Follower::kRows] = {
    "Row_pello", "Row_mirela", "Row_marlow", "Row_suvi",  "Row_sani",
    "Row_rasko", "Row_tobin",  "Row_nayra",  "Row_dario", "Row_you"};

class FollowerTest : public LeaderboardScene {
 protected:
  std::string Row(int row) const {
    return std::string("/Leaderboard/Panel/Board/") + kRowNames[row];
  }
  // Slots are numbered from 1, like ranks, while rows count from 0.
  Vec2 SlotPosition(int rank) {
    return At("/Leaderboard/Panel/Board/Slot" + std::to_string(rank)).WorldPosition();
  }
  // Opens the leaderboard panel and lets the ranking and its moves finish.
  void ShowBoard() {
    At("/Leaderboard/Panel").SetActive(true);
    Driver().StepSeconds(2.0);
  }
  // Replaces the random draws with known values, so that the ranks can be worked out by hand.
  void SetRivals(const std::array<std::int32_t, Follower::kRivals>& values) {
    for (int r = 0; r < Follower::kRivals; ++r)
      Board().RowValue(r) = values[static_cast<std::size_t>(r)];
  }
};

TEST_F(FollowerTest, FirstLaunchDrawsAndStoresTheRivalsAndALaterLaunchReadsThemBack) {
  Launch(7);
  const nlohmann::json settings = TemplateFollower();
  const int low = settings.at("topTenMin");
  const int high = settings.at("topTenMax");
  std::map<std::string, int> first;
  for (int r = 0; r < Follower::kRivals; ++r) {
    const std::string key = keys::kRivals[static_cast<std::size_t>(r)]->Name();
    ASSERT_TRUE(Store().HasKey(key)) << key;
    const int start = settings.at(key);
    // The drawn offset is at least topTenMin and below topTenMax, added to the rival's own
    // starting value from the settings.
    EXPECT_GE(Store().GetInt(key), start + low) << key;
    EXPECT_LT(Store().GetInt(key), start + high) << key;
    EXPECT_EQ(Board().RowValue(r), Store().GetInt(key)) << key;
    first[key] = Store().GetInt(key);
  }

  // Another seed would draw other values: the stored ones must win.
  Launch(99);
  for (int r = 0; r < Follower::kRivals; ++r) {
    const std::string key = keys::kRivals[static_cast<std::size_t>(r)]->Name();
    EXPECT_EQ(Board().RowValue(r), first[key]) << key;
    EXPECT_EQ(Store().GetInt(key), first[key]) << key;
  }
}

TEST_F(FollowerTest, LaunchLoadsTheStoredCountAndRanksItTruncated) {
  Launch();
  // Written between two launches: the save survives a Launch, and the second one reads the count
  // back.
  Store().SetFloat("Follower", 123456.75f);
  Launch();
  EXPECT_FLOAT_EQ(Board().follower, 123456.75f);
  // The fraction is cut off; rounding would give 123457.
  EXPECT_EQ(Board().you, 123456);
}

TEST_F(FollowerTest, RowsGlideToTheirRanksAndOnlyTheTopNineSetTopTen) {
  struct Case {
    const char* what;
    std::int32_t you;
    int playerRank;
    bool topTen;
  };
  const Case cases[] = {
      {"last of ten", 500000, 10, false},
      {"ninth", 1500000, 9, true},
      {"first", 20000000, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the TopTen key and the state left by the case before, so that HasKey below speaks
    // for this case alone.
    FreshSave();
    Launch();
    SetRivals({9000000, 8000000, 7000000, 6000000, 5000000, 4000000, 3000000, 2000000, 1000000});
    Board().you = c.you;
    // Kept from before the ranking, to show that finishing outside the top ten leaves the growth
    // range as it was.
    const int growthLow = Board().topTenMinAfter;
    ShowBoard();

    EXPECT_EQ(TextAt(Row(9) + "/Rank"), std::to_string(c.playerRank));
    EXPECT_EQ(At(Row(9)).WorldPosition(), SlotPosition(c.playerRank));
    // The rivals keep their order around her.
    for (int r = 0, rank = 1; r < Follower::kRivals; ++r, ++rank) {
      // Steps over the player's place. With her at rank 9 the first eight rivals take 1 to 8 and
      // the last one moves from 9 to 10; with her at rank 10 nothing is skipped.
      if (rank == c.playerRank) ++rank;
      EXPECT_EQ(TextAt(Row(r) + "/Rank"), std::to_string(rank)) << kRowNames[r];
      EXPECT_EQ(At(Row(r)).WorldPosition(), SlotPosition(rank)) << kRowNames[r];
    }
    EXPECT_EQ(TextAt(Row(9) + "/Count"), Follower::FollowerSimplifier(static_cast<float>(c.you)));

    EXPECT_EQ(Store().HasKey("TopTen"), c.topTen);
    EXPECT_EQ(At("/Leaderboard/Panel/LoserHolder").ActiveSelf(), !c.topTen);
    EXPECT_EQ(At("/Leaderboard/Panel/TopTenPanel").Get<Animator>()->Enabled(), c.topTen);
    if (c.topTen) {
      EXPECT_TRUE(Driver().LogContains("TopTen"));
      EXPECT_EQ(Board().topTenMinAfter, Follower::kTopTenMinAfter);
      EXPECT_EQ(Board().topTenMaxAfter, Follower::kTopTenMaxAfter);
    } else {
      EXPECT_EQ(Board().topTenMinAfter, growthLow);
    }
  }
}

TEST_F(FollowerTest, EqualCountsEndOnTheLaterRankAndLeaveTheEarlierEmpty) {
  Launch();
  SetRivals({9000000, 8000000, 7000000, 6000000, 5000000, 4000000, 3000000, 2000000, 1000000});
  Board().you = 1000000;  // level with dario, ranks 9 and 10
  ShowBoard();
  // Both rows match the sorted values at ranks 9 and 10, and the later match wins, so they end on
  // the same slot.
  for (int row : {8, 9}) {
    EXPECT_EQ(TextAt(Row(row) + "/Rank"), "10") << kRowNames[row];
    EXPECT_EQ(At(Row(row)).WorldPosition(), SlotPosition(10)) << kRowNames[row];
  }
  for (int row = 0; row < Follower::kRows; ++row) {
    EXPECT_NE(At(Row(row)).WorldPosition(), SlotPosition(9)) << kRowNames[row];
  }
  // She matched rank 9 on the way, which counts as the top ten.
  EXPECT_TRUE(Store().HasKey("TopTen"));
}

TEST_F(FollowerTest, RivalsGrowEachLevelByTheirRangeAndFasterOnceSheIsInTheTopTen) {
  Launch();
  const nlohmann::json settings = TemplateFollower();
  // Plays one level start and returns how much each rival gained. It also checks that the grown
  // values reached the store, so the calls below test saving as well.
  auto growthOfOneLevel = [&]() {
    std::array<std::int32_t, Follower::kRivals> before{};
    for (int r = 0; r < Follower::kRivals; ++r)
      before[static_cast<std::size_t>(r)] = Board().RowValue(r);
    Board().LevelAdd();
    Driver().StepFrames(2);
    std::array<std::int32_t, Follower::kRivals> growth{};
    for (int r = 0; r < Follower::kRivals; ++r) {
      const std::string key = keys::kRivals[static_cast<std::size_t>(r)]->Name();
      EXPECT_EQ(Store().GetInt(key), Board().RowValue(r)) << key;
      growth[static_cast<std::size_t>(r)] =
          Board().RowValue(r) - before[static_cast<std::size_t>(r)];
    }
    return growth;
  };
  for (std::int32_t g : growthOfOneLevel()) {
    EXPECT_GE(g, settings.at("topTenMinAfter").get<int>());
    EXPECT_LT(g, settings.at("topTenMaxAfter").get<int>());
  }

  // A relaunch once she was in the top ten: the first level start still
  // grows by the board's own range, and her handle is on her rows, until the
  // ranking applies the top-ten state.
  Store().SetInt("TopTen", 1);
  Store().SetString("Nickname", "Zorana");
  Launch();
  EXPECT_TRUE(At("/Leaderboard/Panel/LoserHolder").ActiveSelf());
  for (std::int32_t g : growthOfOneLevel()) {
    EXPECT_GE(g, settings.at("topTenMinAfter").get<int>());
    EXPECT_LT(g, settings.at("topTenMaxAfter").get<int>());
  }
  // The ranking is what applies the stored top-ten state: it puts her handle on the rows, hides
  // the loser holder and switches the growth range.
  ShowBoard();
  for (const Ref<Text>& name : Board().playerNames) {
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "Zorana");
  }
  EXPECT_FALSE(At("/Leaderboard/Panel/LoserHolder").ActiveSelf());
  // Closed first, so that opening it again is a real activation and ranks once more.
  At("/Leaderboard/Panel").SetActive(false);
  ShowBoard();  // every ranking applies it again; the log says so once
  int logged = 0;
  for (const std::string& line : Driver().LogLines()) {
    // Compares the end of the line, so anything written before the message does not matter.
    if (line.ends_with("TopTen")) ++logged;
  }
  EXPECT_EQ(logged, 1);
  for (std::int32_t g : growthOfOneLevel()) {
    // The bounds now come from the class constants, with kTopTenMaxAfter as the inclusive lower
    // one and kTopTenMinAfter as the exclusive upper one.
    EXPECT_GE(g, Follower::kTopTenMaxAfter);
    EXPECT_LT(g, Follower::kTopTenMinAfter);
  }
}

TEST_F(FollowerTest, TopTenBoardShowsTheDrawnCountsHighestFirstWithMedalColours) {
  Launch();
  // Stops here on a wrong size, because the loop below indexes ten entries.
  ASSERT_EQ(Board().followerCounts.size(), 10u);
  At("/Leaderboard/Panel").SetActive(true);
  Driver().StepFrames(1);
  const nlohmann::json settings = TemplateFollower();
  const std::string board = "/Leaderboard/Panel/TopTenPanel/Board/";
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const std::string row = board + "Top" + std::to_string(i + 1);
    const float count = Board().followerCounts[static_cast<std::size_t>(i)];
    if (i > 0) {
      // Equal neighbours are allowed, as two random draws may coincide.
      EXPECT_GE(Board().followerCounts[static_cast<std::size_t>(i - 1)], count);
    }
    // These counts lie in the plain range from the settings, without the starting value that a
    // rival's own count adds.
    EXPECT_GE(count, settings.at("topTenMin").get<float>());
    EXPECT_LT(count, settings.at("topTenMax").get<float>());
    // In each row cell #0 holds the place, #1 the handle and #4 the count. Handles follow the
    // order of the settings list, so they belong to a place and not to a drawn count.
    EXPECT_EQ(TextAt(row + "/#4"), Follower::FollowerSimplifier(count));
    EXPECT_EQ(TextAt(row + "/#1"), "@" + settings.at("topTenNames").at(i).get<std::string>());
    EXPECT_EQ(TextAt(row + "/#0"), std::to_string(i + 1));
  }
  EXPECT_NE(At(board + "Top1").Get<Image>()->color, At(board + "Top4").Get<Image>()->color);
  // From the medal places down to fourth the tint ends: the fourth row keeps the default colour.
  EXPECT_EQ(At(board + "Top4").Get<Image>()->color, Color{});
}

TEST_F(FollowerTest, ThePlayersHandleShowsOnBothOfHerRows) {
  Launch();
  // Stored after Launch but before the panel opens, so the handle has to be picked up when the
  // board is shown.
  Store().SetString("Nickname", "mila");
  ShowBoard();
  EXPECT_EQ(TextAt("/Leaderboard/Panel/Board/Row_you/Handle"), "mila");
  EXPECT_EQ(TextAt("/Leaderboard/Panel/LoserHolder/PlayerRow/Handle"), "mila");
}

}  // namespace
}  // namespace fenomen
