/*
 * Runs the progression rules against tables of inputs and expected answers: follower count to gift
 * band, level to road block and circle, build index to chapter, zone to gold, milestone to list
 * position. The calls share no state, so cases can be added or reordered freely. Most tables probe
 * both sides of an edge, and an input a rule has no answer for is expected to give std::nullopt,
 * not the nearest valid value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "progression/ProgressionRules.h"

namespace fenomen {
namespace {

using progression::ChapterStage;
using progression::GiftBand;

TEST(ProgressionRulesTest, EachFollowerCountFallsInTheBandOfItsEdges) {
  struct Case {
    float followers;
    std::optional<GiftBand> band;
  };
  // 14999 is still band 0 and 15000 is already band 1. The last band is probed at 24999998 because
  // floats above 16777216 step by 2: 24999999 has no float of its own and would round to 25000000,
  // which is past the end. The third value is the band's index plus one, except in the last band,
  // where it is 0.
  const Case cases[] = {
      {0, GiftBand{0, 0, 1}},           {14999, GiftBand{0, 0, 1}},
      {15000, GiftBand{1, 1, 2}},       {49999, GiftBand{1, 1, 2}},
      {50000, GiftBand{2, 2, 3}},       {60000, GiftBand{2, 2, 3}},
      {999999, GiftBand{6, 6, 7}},      {1000000, GiftBand{7, 7, 8}},
      {14999999, GiftBand{12, 12, 13}}, {15000000, GiftBand{13, 13, 0}},
      {24999998, GiftBand{13, 13, 0}},  {25000000, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progression::GiftBandFor(c.followers), c.band) << c.followers;
  }
  // Each band ends where the next starts.
  for (int i = 0; i + 1 < progression::kGiftBars; ++i) {
    EXPECT_EQ(progression::GiftBandEnd(i), progression::GiftBandStart(i + 1)) << i;
  }
}

TEST(ProgressionRulesTest, TheRoadBlockAndCircleOfALevel) {
  struct Case {
    int level;
    std::optional<int> road;
    int place;
  };
  // The circle is the level's last digit with 10 in place of 0, so 105 gives 5 and 110 gives 10.
  // The road is level / 10 up to 99, then 16 for the levels from 100 to 109. At 110 there is no
  // road any more, yet the circle still has an answer.
  const Case cases[] = {
      {0, 0, 10},
      {1, 0, 1},
      {9, 0, 9},
      {10, 1, 10},
      {11, 1, 1},
      {20, 2, 10},
      {99, 9, 9},
      {100, 16, 10},
      {105, 16, 5},
      {109, 16, 9},
      {110, std::nullopt, 10},
      {117, std::nullopt, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progression::RoadIndexFor(c.level), c.road) << c.level;
    EXPECT_EQ(progression::RoadPlaceFor(c.level), c.place) << c.level;
  }
}

TEST(ProgressionRulesTest, TheChapterBarByBuildIndex) {
  constexpr int kScenes = 120;
  struct Case {
    int index;
    std::optional<ChapterStage> chapter;
  };
  // With 120 scenes the highest build index is 119, and it belongs to chapter 1 together with 1
  // and 5. Index 0 and index 56, one past the end of chapter 6, have no chapter.
  const Case cases[] = {
      {1, ChapterStage{1, 2}},  {5, ChapterStage{1, 2}},  {119, ChapterStage{1, 2}},
      {6, ChapterStage{2, 0}},  {8, ChapterStage{2, 1}},  {11, ChapterStage{2, 2}},
      {12, ChapterStage{3, 0}}, {16, ChapterStage{3, 2}}, {24, ChapterStage{4, 0}},
      {25, ChapterStage{4, 1}}, {40, ChapterStage{5, 2}}, {41, ChapterStage{6, 0}},
      {47, ChapterStage{6, 1}}, {55, ChapterStage{6, 2}}, {56, std::nullopt},
      {0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progression::ChapterFor(c.index, kScenes), c.chapter) << c.index;
  }
}

TEST(ProgressionRulesTest, ZonesPayTwoThreeAndFourTimesTheLevelAward) {
  // The level award behind these numbers is 50, so zone "3" pays 3 * 50 = 150.
  EXPECT_EQ(progression::ZoneGold("2"), 100);
  EXPECT_EQ(progression::ZoneGold("3"), 150);
  EXPECT_EQ(progression::ZoneGold("4"), 200);
  EXPECT_EQ(progression::ZoneGold("5"), std::nullopt);
  EXPECT_EQ(progression::ZoneGold(""), std::nullopt);
}

TEST(ProgressionRulesTest, TheListSlidesToTheFirstMilestoneToClaim) {
  // Milestones 1 and 3 share the position -772; the list has moved by milestone 4.
  EXPECT_EQ(progression::MilestoneScrollY(1), -772);
  EXPECT_EQ(progression::MilestoneScrollY(3), -772);
  EXPECT_EQ(progression::MilestoneScrollY(4), -665);
  EXPECT_EQ(progression::MilestoneScrollY(10), 510);
  EXPECT_EQ(progression::MilestoneScrollY(14), 772);
  EXPECT_EQ(progression::MilestoneScrollY(15), std::nullopt);
  // One-digit percentages are padded to two digits.
  EXPECT_EQ(progression::PercentText(0.06f), "06");
  EXPECT_EQ(progression::PercentText(0.5f), "50");
  EXPECT_EQ(progression::FullPercentText(), "100");
}

}  // namespace
}  // namespace fenomen
