/*
 * Checks the rules that give a level's shown number, the next scene, the start of the leaderboard
 * and follower offer, the collection levels and the reading of typed scene numbers. They are
 * called as plain functions, without a running game. The number rule takes the saved keys and
 * returns the changed ones, so a walk must feed each result's `after` into the next call, in
 * visiting order. Tables of cases use a short made-up list length, while two tests read the game's
 * own scene list and level table.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "level/LevelContent.h"
#include "level/LevelRules.h"
#include "platform/core/SceneList.h"

namespace fenomen {
namespace {

// With 60 scenes the loop scene is 57 (N-3) and the scene that marks a pass is 56 (N-4). The
// expected numbers below are worked out for this length.
constexpr int kN = 60;

// Plays the level number rule along the order the game visits levels on a
// 60-scene list: 1 to the loop scene 57, back to 16, and so on.
TEST(LevelRulesTest, LevelNumbersAcrossTheLoop) {
  LevelNumberKeys keys;
  std::vector<int> firstPass;
  for (int index = 1; index <= 57; ++index) {
    const LevelNumberResult r = LevelNumberRule(index, kN, keys);
    firstPass.push_back(r.shown);
    keys = r.after;
    if (index == 56) {
      EXPECT_EQ(keys.levelLastPassed, 1) << "arriving at N-4 marks the pass";
    }
  }
  for (int i = 0; i < 57; ++i) {
    EXPECT_EQ(firstPass[i], i + 1) << "the first pass shows the index";
  }
  // The first value counts finished loops, the second is levelLastPassed: 1 after scene 56, 2 once
  // scene 57 has counted that pass.
  EXPECT_EQ(keys, (LevelNumberKeys{1, 2})) << "the loop scene counted the pass";

  struct Step {
    int index;
    int shown;
  };
  // A finished loop adds 57 - 16 = 41 to the index, so scene 16 shows 57, the number the loop
  // scene has just shown, and scene 57 shows 98.
  const Step secondPass[] = {{16, 57}, {17, 58}, {55, 96}, {56, 97}, {57, 98}};
  for (const Step& s : secondPass) {
    const LevelNumberResult r = LevelNumberRule(s.index, kN, keys);
    EXPECT_EQ(r.shown, s.shown) << "scene " << s.index;
    keys = r.after;
  }
  EXPECT_EQ(keys, (LevelNumberKeys{2, 2}));
  EXPECT_EQ(LevelNumberRule(16, kN, keys).shown, 98);
}

// The same walk on the game's own scene list, whatever its length.
TEST(LevelRulesTest, LevelNumbersAcrossTheLoopOfTheRealSceneList) {
  const int n = SceneList::Load(std::filesystem::path(FENOMEN_ASSETS_DIR) / "scenes.json").Count();
  ASSERT_EQ(n, 120);
  const int loopScene = n - 3;
  LevelNumberKeys keys;
  for (int index = 1; index <= loopScene; ++index) {
    const LevelNumberResult r = LevelNumberRule(index, n, keys);
    ASSERT_EQ(r.shown, index);
    keys = r.after;
  }
  // Back at 16 the count goes on where the first pass stopped.
  int expected = loopScene;
  // For 120 scenes a loop adds 117 - 16 = 101, so this walk runs from 117 at scene 16 to 218 at
  // scene 117.
  for (int index = 16; index <= loopScene; ++index, ++expected) {
    const LevelNumberResult r = LevelNumberRule(index, n, keys);
    ASSERT_EQ(r.shown, expected) << "scene " << index;
    keys = r.after;
  }
  // The loop left `expected` one past the last number shown, and 16 + 2 * 101 = 218 repeats that
  // last number.
  EXPECT_EQ(LevelNumberRule(16, n, keys).shown, expected - 1);
}

// Each case sets the keys by hand. Scene 57 adds a loop only while levelLastPassed is 1 and then
// sets it to 2, so a repeated visit changes nothing.
TEST(LevelRulesTest, TheLoopSceneCountsOnlyAMarkedPass) {
  struct Case {
    int index;
    LevelNumberKeys before;
    int shown;
    LevelNumberKeys after;
  };
  const Case cases[] = {
      // A loop scene reached without passing N-4 (a jump) counts nothing.
      {57, {std::nullopt, 0}, 57, {std::nullopt, 0}},
      {57, {1, 2}, 98, {1, 2}},
      // The number is taken before the loop count grows.
      {57, {std::nullopt, 1}, 57, {1, 2}},
      {57, {3, 1}, 57 + 3 * 41, {4, 2}},
      // A stored 0 reads as "no loop yet".
      {20, {0, 0}, 20, {0, 0}},
      {56, {1, 2}, 97, {1, 1}},
  };
  for (const Case& c : cases) {
    const LevelNumberResult r = LevelNumberRule(c.index, kN, c.before);
    EXPECT_EQ(r.shown, c.shown) << "scene " << c.index;
    EXPECT_EQ(r.after, c.after) << "scene " << c.index;
  }
}

TEST(LevelRulesTest, NextLevelLoopsFromTheLoopSceneTo16) {
  EXPECT_EQ(NextLevelIndex(57, kN), 16);
  EXPECT_EQ(NextLevelIndex(56, kN), 57);
  EXPECT_EQ(NextLevelIndex(5, kN), 6);
  EXPECT_EQ(NextLevelIndex(117, 120), 16);
}

// The refusing rows for scene 20 each change one input of the accepted {20, 19, false, 0}, so a
// failure points at one condition.
TEST(LevelRulesTest, LeaderboardOnlyOnAFirstArrivalAtAMainLevel) {
  struct Case {
    int index, last;
    bool houseShown;
    int videoReward;
    bool shows;
    const char* why;
  };
  const Case cases[] = {
      {20, 19, false, 0, true, "first arrival"},
      {20, 20, false, 0, false, "a replay"},
      {20, 19, true, 0, false, "the house is open"},
      {20, 19, false, 1, false, "after a rewarded restart"},
      {31, 30, false, 0, false, "scene 31"},
      {14, 13, false, 0, false, "an early level"},
      {15, 14, false, 0, true, "the first main level"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowsLeaderboardAtStart(c.index, c.last, c.houseShown, c.videoReward), c.shows)
        << c.why;
  }
}

TEST(LevelRulesTest, FollowerOfferSkipsTheBalloonLevelsOfTheLevelTable) {
  const LevelContent table = LevelContent::Load(FENOMEN_ASSETS_DIR);
  std::set<int> balloons;
  for (const LevelContent::Row& row : table.Rows()) {
    if (row.panel && row.panel->tag == "RewardBalloon") balloons.insert(row.level);
  }
  EXPECT_EQ(balloons, (std::set<int>{17, 28, 41, 54, 64, 73, 83, 92, 101}));

  std::set<int> offered;
  for (int index = 0; index <= 130; ++index) {
    if (OffersFollowers(index, false, balloons.count(index) > 0)) offered.insert(index);
  }
  // Offers fall on multiples of 9 from 36 on; 54 is left out because it is the one balloon level
  // among them.
  EXPECT_EQ(offered, (std::set<int>{36, 45, 63, 72, 81, 90, 99, 108, 117, 126}));
  EXPECT_FALSE(OffersFollowers(36, true, false)) << "not over an open house";
}

TEST(LevelRulesTest, CollectionLevels) {
  std::set<int> chests;
  for (int index = 0; index <= 80; ++index) {
    if (IsCollectionLevel(index)) chests.insert(index);
  }
  // Seven listed levels, then every fourth from 64 (60 is a multiple of 4
  // but below 62).
  EXPECT_EQ(chests, (std::set<int>{10, 14, 19, 34, 43, 50, 61, 64, 68, 72, 76, 80}));
}

// IsWholeNumber judges only the form, so "60", "-1" and a number too big for int pass it.
// ParseSceneIndex also needs 0 to 59 and otherwise gives an empty optional.
TEST(LevelRulesTest, TypedSceneIndexMustBeAWholeNumberInTheList) {
  struct Case {
    const char* text;
    bool whole;
    std::optional<int> index;
  };
  const Case cases[] = {
      {"7", true, 7},    {"0", true, 0},   {"59", true, 59},          {"007", true, 7},
      {"60", true, {}},  {"-1", true, {}}, {"99999999999", true, {}}, {"12abc", false, {}},
      {"", false, {}},   {" ", false, {}}, {" 7", false, {}},         {"7 ", false, {}},
      {"+7", false, {}}, {"-", false, {}}, {"1.5", false, {}},        {"٣", false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWholeNumber(c.text), c.whole) << '"' << c.text << '"';
    EXPECT_EQ(ParseSceneIndex(c.text, kN), c.index) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace fenomen
