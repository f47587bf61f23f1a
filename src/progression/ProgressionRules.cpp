/*
 * Answers progression questions from fixed tables and plain arithmetic, without reading the save
 * or touching any object. The band, scroll, chapter and road lookups return an empty optional when
 * nothing fits, so callers have to test the result. RewardOf, GiftBandStart and GiftBandEnd index
 * with at() instead and throw on a number outside their table.
 */
#include "progression/ProgressionRules.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace fenomen::progression {

namespace {

// Where each gift bar's band starts; the last band ends at 25,000,000.
constexpr std::array<float, kGiftBars + 1> kBandEdges = {
    0,       15000,   50000,   100000,  250000,   500000,   750000,  1000000,
    1500000, 2500000, 5000000, 7500000, 10000000, 15000000, 25000000};

using Reward = MilestoneReward;
using K = MilestoneReward::Kind;
// The position is the milestone's number less one, so moving a row changes what a milestone pays.
constexpr std::array<Reward, kMilestones> kRewards = {{
    {K::Gold, 100, ""},
    {K::Prop, 0, "LivingRoom_Plant"},
    {K::Gold, 200, ""},
    {K::Prop, 0, "LivingRoom_Carpet"},
    {K::Prop, 0, "LivingRoom_Robot"},
    {K::Gold, 300, ""},
    {K::Prop, 0, "LivingRoom_Aqua"},
    {K::Prop, 0, "LivingRoom_Sofa"},
    {K::Prop, 0, "BaseRoom_Disco"},
    {K::Prop, 0, "LivingRoom_Cat"},
    {K::Prop, 0, "Garden_Dog"},
    {K::Costume, 0, "Vampir"},
    {K::Prop, 0, "Garage_Beetle"},
    {K::Prop, 0, "Garden_Heli"},
}};

// A run of neighbouring milestones that share one scroll position; it begins right after the
// previous stop's upTo.
struct ScrollStop {
  int upTo;  // the last milestone of the stop
  float y;
};
// The first stop that fits wins, so upTo must keep rising, and the last one must equal kMilestones
// to cover them all.
constexpr std::array<ScrollStop, 9> kScrollStops = {{
    {3, -772},
    {4, -665},
    {5, -495},
    {6, -265},
    {7, -105},
    {8, 85},
    {9, 280},
    {10, 510},
    {14, 772},
}};

// The chapters by build index, with the first index of the middle and top
// stages.
struct Chapter {
  // Both first and last belong to the chapter.
  int first;
  int last;
  int middleFrom;
  int topFrom;
};
constexpr std::array<Chapter, 6> kChapters = {{
    {1, 5, 1, 1},  // the first chapter is all top stage
    {6, 11, 8, 10},
    {12, 20, 14, 16},
    {21, 31, 25, 27},
    {32, 40, 36, 38},
    {41, 55, 44, 48},
}};
}  // namespace

MilestoneReward RewardOf(int n) {
  return kRewards.at(static_cast<std::size_t>(n) - 1);
}

std::string MilestoneEventName(int n) {
  return fmt::format("Mile{}_Reward_Collected", n);
}

std::optional<GiftBand> GiftBandFor(float followers) {
  for (int i = 0; i < kGiftBars; ++i) {
    // The upper edge is exclusive: 14,999 is in band 0 and 15,000 in band 1. A negative count also
    // lands in band 0.
    if (followers < kBandEdges[static_cast<std::size_t>(i) + 1]) {
      // Band 2 gives {2, 2, 3}: it stores its own number and is blocked by the next bar's. The
      // last band gives {13, 13, 0}, as no later bar can block it.
      return GiftBand{i, i, i < kGiftBars - 1 ? i + 1 : 0};
    }
  }
  return std::nullopt;
}

float GiftBandStart(int index) {
  return kBandEdges.at(static_cast<std::size_t>(index));
}

float GiftBandEnd(int index) {
  return kBandEdges.at(static_cast<std::size_t>(index) + 1);
}

std::optional<float> MilestoneScrollY(int firstUnclaimed) {
  if (firstUnclaimed < 1 || firstUnclaimed > kMilestones) return std::nullopt;
  for (const ScrollStop& stop : kScrollStops) {
    // Milestone 12 passes the stops up to 10 and takes the one for 14, so y is 772.
    if (firstUnclaimed <= stop.upTo) return stop.y;
  }
  return std::nullopt;
}

std::optional<ChapterStage> ChapterFor(int buildIndex, int sceneCount) {
  // Must come before the table, because the last scene may also lie in a chapter's range: with 56
  // scenes, index 55 gives chapter 1 and not chapter 6.
  if (buildIndex == sceneCount - 1) return ChapterStage{1, 2};
  for (std::size_t i = 0; i < kChapters.size(); ++i) {
    const Chapter& c = kChapters[i];
    if (buildIndex < c.first || buildIndex > c.last) continue;
    // The top is tested first, since an index that reaches topFrom has also reached middleFrom.
    // Index 15 in the third chapter is past 14 but short of 16, so its stage is 1.
    const int stage = buildIndex >= c.topFrom ? 2 : buildIndex >= c.middleFrom ? 1 : 0;
    return ChapterStage{static_cast<int>(i) + 1, stage};
  }
  return std::nullopt;
}

std::optional<int> RoadIndexFor(int currentLevel) {
  if (currentLevel <= 9) return 0;
  if (currentLevel < 100) return currentLevel / 10;
  if (currentLevel < 110) return 16;
  return std::nullopt;
}

int RoadPlaceFor(int currentLevel) {
  // Level 47 gives 7, and level 50 gives 0 and so 10. The remainder takes the level's sign, so -3
  // stays -3 here and comes out as 7.
  const int place = currentLevel % 10;
  if (place == 0) return 10;
  // A negative level (an edited save) counts from the road's start.
  return place < 0 ? place + 10 : place;
}

std::optional<int> ZoneGold(std::string_view tag) {
  if (tag == "2") return 100;
  if (tag == "3") return 150;
  if (tag == "4") return 200;
  return std::nullopt;
}

std::string PercentText(float fill) {
  // Rounded to the nearest percent: 0.056 gives "06", where a bare cast would cut it to "05".
  return fmt::format("{:02}", static_cast<int>(std::lround(fill * 100.0f)));
}

std::string FullPercentText() {
  return "100";
}

}  // namespace fenomen::progression
