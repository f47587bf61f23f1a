/*
 * Plays the game with AutoPlayer, first in-process and then through the `autoplay` command, and
 * checks what a run leaves behind. The fixture tests start the driver at scene 0, let AutoPlayer
 * step it until its level count is met, and compare the returned summary with the driver's own
 * store. The command tests see the exit code, the printed text and the data folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SystemClock.h"
#include "support/RealGame.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

class AutoplayTest : public ::testing::Test {
 protected:
  // Declared before driver_, whose initialiser takes an address inside it; members are built in
  // declaration order.
  test::RealGame game_;
  HeadlessDriver* driver_ = &game_.Driver();
};

TEST_F(AutoplayTest, PlaysThroughTheIntroAndTheFirstLevelsLikeAPlayer) {
  ASSERT_TRUE(driver_->Start(0));
  AutoplayOptions options;
  options.levels = 3;
  const AutoplaySummary s = AutoPlayer(*driver_, options).Run();
  EXPECT_FALSE(s.stuck) << s.stuckReason;
  EXPECT_EQ(s.levelsAnswered, 3);
  // Level 1, level 2, the house tutorial, level 3, then on to level 4.
  EXPECT_EQ(s.sceneName, "Level4");
  EXPECT_EQ(s.levelNumber, 4);
  EXPECT_EQ(driver_->Store().GetString("Nickname"), "Autoplay");
  // The three terms make a floor of 51000, so a run that earns more still passes.
  EXPECT_GE(s.followers, 10000.0f + 17000.0f + 24000.0f);
  EXPECT_EQ(driver_->Store().GetInt("Last"), 4);
}

TEST_F(AutoplayTest, AlwaysWrongLosesWhatItHasAndStillMovesOn) {
  ASSERT_TRUE(driver_->Start(0));
  AutoplayOptions options;
  options.levels = 2;
  // A rate of 0 leaves no room for a lucky answer, which is why the counts below can be exact.
  options.rightRate = 0;
  const AutoplaySummary s = AutoPlayer(*driver_, options).Run();
  EXPECT_FALSE(s.stuck) << s.stuckReason;
  EXPECT_EQ(s.rightAnswers, 0);
  EXPECT_EQ(s.followers, 0.0f);
  EXPECT_EQ(s.sceneName, "TutorialHouse");
}

TEST(AutoplayCommandTest, PrintsTheSummaryOnAFreshSave) {
  const test::CommandResult r = test::RunFenomen({"autoplay", "--levels", "1", "--seed", "5"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* name :
       {"levels_answered: 1\n", "scene: 2\n", "level_number: 2\n", "followers: ", "gold: 150\n",
        "events: ", "game_seconds: ", "frame_seconds: 0.100\n", "wall_ms: "}) {
    EXPECT_THAT(r.out, ::testing::HasSubstr(name));
  }
}

TEST(AutoplayCommandTest, OnTheSavedFolderItDatesWhatItStoresByTheRealClock) {
  test::TempDir dir;
  // The clock is read on both sides of the run because midnight may fall in between. A run from
  // the 31st into the 1st may store either day, and both are accepted.
  const LocalDateTime start = SystemClock().Now();
  const test::CommandResult r =
      test::RunFenomen({"autoplay", "--levels", "1", "--data-dir", dir.Path().string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const LocalDateTime end = SystemClock().Now();
  // The quit time the fan's gift reads next launch: today, not a fixed date.
  Log log;
  const float day = PrefStore(dir.Path(), log).GetFloat("FGiftD");
  EXPECT_TRUE(day == static_cast<float>(start.day) || day == static_cast<float>(end.day)) << day;
}

}  // namespace
}  // namespace fenomen
