#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fenomen {

// The progression's pure rules, tested by tables: the gift bar's follower
// bands, where the milestone list scrolls, the chapter bar's chapter and
// stage, the level road's block and place, and the multiplier's zones.
namespace progression {

inline constexpr int kMilestones = 14;
inline constexpr int kGiftBars = 14;

// What milestone n (1 to 14) pays: gold, a house prop (its handler) or a
// costume (its key's name).
struct MilestoneReward {
  enum class Kind { Gold, Prop, Costume };
  Kind kind = Kind::Gold;
  int gold = 0;
  std::string_view name;
};
MilestoneReward RewardOf(int n);
// Its analytics name, "Mile12_Reward_Collected".
std::string MilestoneEventName(int n);

// The gift bar of a follower count: bar `index` (0 to 13) shows when the
// player is in its band. Showing it stores "Bar" + `storesBar` (0: none) and
// nothing happens while "Bar" + `blockedByBar` is set (0: never blocked).
struct GiftBand {
  int index = 0;
  int storesBar = 0;
  int blockedByBar = 0;
  friend bool operator==(const GiftBand&, const GiftBand&) = default;
};
// Nothing from 25,000,000 up.
std::optional<GiftBand> GiftBandFor(float followers);
// The follower count where band `index` starts and where it ends.
float GiftBandStart(int index);
float GiftBandEnd(int index);

// The local y the milestone list slides to when milestone `firstUnclaimed`
// (1 to 14) is the first with its claim button still on; nothing for any
// other number.
std::optional<float> MilestoneScrollY(int firstUnclaimed);

// The chapter bar of a build index: the chapter (the child shown in each of
// the three stages) and the stage reached, 0 bottom, 1 middle, 2 top.
struct ChapterStage {
  int barNumber = 0;
  int stage = 0;
  friend bool operator==(const ChapterStage&, const ChapterStage&) = default;
};
// The tutorial house (the list's last scene, N - 1) counts as the first
// chapter's top. Nothing for an index outside the six chapters (the bar
// hides).
std::optional<ChapterStage> ChapterFor(int buildIndex, int sceneCount);

// The road shown for the stored "CurrentLevel": one per block of ten, 100 to
// 109 taking road 16; nothing from 110 up (the roads stay as they are).
std::optional<int> RoadIndexFor(int currentLevel);
// The place inside the block, 1 to 10: a tenth level fills the whole road.
int RoadPlaceFor(int currentLevel);

// The gold of the multiplier zone tagged `tag` ("2", "3", "4"); nothing for
// any other tag.
std::optional<int> ZoneGold(std::string_view tag);

// A gift bar's fill as its percentage text: at least two digits ("06"), or
// three once full ("100").
std::string PercentText(float fill);
std::string FullPercentText();

}  // namespace progression
}  // namespace fenomen
