#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/AutoPlayer.h"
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
};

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
  run.summary = AutoPlayer(game.Driver(), options).Run();
  run.military = keys::Military.Get(game.Store());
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

  const AutoplaySummary none = Play(AdsPolicy::None).summary;
  ASSERT_FALSE(none.stuck) << none.stuckReason;
  EXPECT_EQ(none.interstitials, 0);
  EXPECT_EQ(none.rewardedShown, 0);
  EXPECT_EQ(none.rewardsGranted, 0);

  for (const AutoplaySummary* s : {&watch, &skip, &none}) {
    EXPECT_EQ(s->sceneName, "Level21");
    EXPECT_EQ(s->levelsAnswered, 20);
    EXPECT_EQ(s->gold, watch.gold) << "the gold of 20 levels, no sponsor before level 24";
  }
  EXPECT_GT(watch.followers, skip.followers - 1) << "a costume does not cost followers";
}

TEST(AutoplayAdsCommandTest, TheSummaryCountsTheAdsAndTheEventsFileHoldsTheirEvents) {
  test::TempDir dir;
  const test::CommandResult r = test::RunFenomen(
      {"autoplay", "--levels", "20", "--ads", "watch", "--data-dir", dir.Path().string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("interstitials: "));
  EXPECT_THAT(r.out, HasSubstr("rewarded_shown: 1\n"));
  EXPECT_THAT(r.out, HasSubstr("rewards_granted: 1\n"));
  std::ifstream in(dir.Path() / "analytics" / "events.jsonl");
  std::stringstream events;
  events << in.rdbuf();
  for (const char* operation :
       {"\"InterstitialLoad\"", "\"InterstitialShow\"", "\"RewardVideoLoad\"",
        "\"RewardVideoShow\"", "\"BannerLoad\"", "\"Costume_Ad_Watched\"", "\"TrackEvent\""}) {
    EXPECT_THAT(events.str(), HasSubstr(operation));
  }

  const test::CommandResult bad = test::RunFenomen({"autoplay", "--levels", "1", "--ads", "maybe"});
  EXPECT_NE(bad.code, 0);
}

}  // namespace
}  // namespace fenomen
