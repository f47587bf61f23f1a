#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/AutoPlayer.h"
#include "app/SimulateGoldBook.h"
#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "state/Keys.h"
#include "support/RealGame.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

struct Played {
  AutoplaySummary summary;
  int military = 0;  // the costume level 19 offers for a video
  // What the level end's multiplier and the balloon paid for their videos.
  std::int64_t videoGold = 0;
};

// What a collection item from a level's offer pays besides the item.
constexpr int kCollectionGold = 100;

// One game at a time: the persistent managers are one per process.
Played Play(AdsPolicy ads) {
  test::RealGame game;
  EXPECT_TRUE(game.Driver().Start(0));
  AutoplayOptions options;
  options.levels = 20;
  options.ads = ads;
  // The house's pins pay by the clock, and ads take time: she keeps out of it.
  options.house = HousePolicy::Ignore;
  Played run;
  SimulateGoldBook book;
  GoldManager::ledger = &book;
  run.summary = AutoPlayer(game.Driver(), options).Run();
  GoldManager::ledger = nullptr;
  run.military = keys::Military.Get(game.Store());
  run.videoGold =
      book.EarnedFrom(gold_source::kMultiplier) + book.EarnedFrom(gold_source::kBalloon);
  return run;
}

TEST(AutoplayAdsTest, WatchingPaysSkippingAndNoFillDoNotAndEveryRunEndsInTheSamePlace) {
  const Played watching = Play(AdsPolicy::Watch);
  const AutoplaySummary& watch = watching.summary;
  ASSERT_FALSE(watch.stuck) << watch.stuckReason;
  EXPECT_GE(watch.interstitials, 1);
  EXPECT_GE(watch.rewardsGranted, 1);
  EXPECT_EQ(watch.rewardsGranted, watch.rewardedShown);
  EXPECT_EQ(watching.military, 2);

  const Played skipping = Play(AdsPolicy::Skip);
  const AutoplaySummary& skip = skipping.summary;
  ASSERT_FALSE(skip.stuck) << skip.stuckReason;
  EXPECT_GE(skip.rewardedShown, 1);
  EXPECT_EQ(skip.rewardsGranted, 0);
  EXPECT_EQ(skipping.military, 0);

  const Played nothing = Play(AdsPolicy::None);
  const AutoplaySummary& none = nothing.summary;
  ASSERT_FALSE(none.stuck) << none.stuckReason;
  EXPECT_EQ(none.interstitials, 0);
  EXPECT_EQ(none.rewardedShown, 0);
  EXPECT_EQ(none.rewardsGranted, 0);

  // The collection offers of levels 10, 14 and 19 pay only a watched video.
  EXPECT_GE(watch.collectionItems, 1);
  EXPECT_EQ(skip.collectionItems, 0);
  EXPECT_EQ(none.collectionItems, 0);
  // The multiplier and the balloon pay only a watched video too.
  EXPECT_GT(watching.videoGold, 0);
  EXPECT_EQ(skipping.videoGold, 0);
  EXPECT_EQ(nothing.videoGold, 0);
  for (const Played* p : {&watching, &skipping, &nothing}) {
    const AutoplaySummary* s = &p->summary;
    EXPECT_EQ(s->sceneName, "Level21");
    EXPECT_EQ(s->levelsAnswered, 20);
    EXPECT_EQ(
        s->gold - p->videoGold + kCollectionGold * (watch.collectionItems - s->collectionItems),
        watch.gold - watching.videoGold)
        << "the gold of 20 levels and of the items, no sponsor before level 24";
    EXPECT_EQ(s->sponsors, 0);
  }
  EXPECT_GT(watch.followers, skip.followers - 1) << "a costume does not cost followers";
}

TEST(AutoplayAdsCommandTest, TheSummaryCountsTheAdsAndTheEventsFileHoldsTheirEvents) {
  test::TempDir dir;
  const test::CommandResult r = test::RunFenomen(
      {"autoplay", "--levels", "20", "--ads", "watch", "--data-dir", dir.Path().string()});
  ASSERT_EQ(r.code, 0) << r.err;
  // "name: value" lines.
  std::map<std::string, double> summary;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(": ");
    if (colon != std::string::npos) summary[line.substr(0, colon)] = std::atof(&line[colon + 2]);
  }
  EXPECT_GE(summary["interstitials"], 1);
  // The army costume at 19 and the collection items of 10, 14 (and 19 when
  // the costume's video is not just before it), every one watched to its end.
  EXPECT_GE(summary["collection_items"], 2);
  EXPECT_GE(summary["rewarded_shown"], summary["collection_items"] + 1);
  EXPECT_EQ(summary["rewards_granted"], summary["rewarded_shown"]);
  EXPECT_EQ(summary["live_levels"], 0) << "the first live stream is level 27";
  EXPECT_EQ(summary["sponsors"], 0) << "the first sponsor is level 24";
  EXPECT_EQ(summary["costumes_owned"], 1) << "the army costume of level 19";
  EXPECT_THAT(r.out, HasSubstr("costume_worn: Military\n"));
  std::ifstream in(dir.Path() / "analytics" / "events.jsonl");
  std::stringstream events;
  events << in.rdbuf();
  for (const char* operation :
       {"\"InterstitialLoad\"", "\"InterstitialShow\"", "\"RewardVideoLoad\"",
        "\"RewardVideoShow\"", "\"BannerLoad\"", "\"Costume_Ad_Watched\"", "\"TrackEvent\"",
        "\"Collection_Ad_Watched\""}) {
    EXPECT_THAT(events.str(), HasSubstr(operation));
  }

  const test::CommandResult bad = test::RunFenomen({"autoplay", "--levels", "1", "--ads", "maybe"});
  EXPECT_NE(bad.code, 0);
}

}  // namespace
}  // namespace fenomen
