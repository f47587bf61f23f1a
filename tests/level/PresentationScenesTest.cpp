#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsGame.h"
#include "level/FenomenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The presentation behaviours where the real game puts them.
class PresentationScenesTest : public ::testing::Test {
 protected:
  std::vector<std::string> Progressions() {
    return game_.Events().Lines("ProductAnalytics", "Progression");
  }
  bool Shown(const std::string& path) {
    ViewObject* object = game_.Driver().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->ActiveInHierarchy();
  }

  test::AdsGame game_;
};

constexpr const char* kPrompt = "/Canvas/Panels/Restart/RestartPrompt";

TEST_F(PresentationScenesTest, AWrongOutfitOffersTheReplayAndTheReplayIsNoCompletion) {
  game_.OpenLevel(3);
  ASSERT_TRUE(game_.Driver().Click("/Canvas/GameUIHolder/ChoiceArea/RightSlot/Right").Clicked())
      << "level 3's wrong outfit is on the right";
  // The choice's own animation first, then the offer.
  game_.Driver().StepSeconds(0.5 + FenomenManager::kRestartPromptSeconds + 0.5);
  ASSERT_TRUE(Shown(kPrompt));

  game_.Events().Clear();
  ASSERT_TRUE(game_.Driver().Click(std::string(kPrompt) + "/Card/Watch").Clicked());
  game_.Driver().StepFrames(1);
  EXPECT_EQ(keys::RestartLevel.Get(game_.Store()), 3);
  EXPECT_THAT(Progressions(),
              Contains(HasSubstr("\"Restart\",\"partTwo\":\"Level_3_Restart_Clicked\"")));
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded) << "placement 2's video";

  game_.WatchToTheEnd();
  game_.Driver().StepFrames(3);
  EXPECT_EQ(game_.GetEngine().ActiveSceneIndex(), 3) << "the level is played again";
  EXPECT_THAT(Progressions(), Not(Contains(HasSubstr("Level3Completed"))));
  EXPECT_EQ(game_.Count("AttributionTracker", "TrackEvent"), 0);
  EXPECT_EQ(keys::VideoReward.Get(game_.Store()), 0);
  EXPECT_FALSE(game_.Store().HasKey("Level3Completed"));
}

TEST_F(PresentationScenesTest, TheFollowerOfferDismissedIsReported) {
  keys::Last.Set(game_.Store(), 36);  // a level played before: no leaderboard over it
  game_.OpenLevel(36);
  const std::string offer = "/Canvas/Panels/FollowerOffer100K/FollowerOffer";
  ASSERT_TRUE(Shown(offer)) << "level 36 offers followers";
  game_.Events().Clear();
  ASSERT_TRUE(game_.Driver().Click(offer + "/Card/Later").Clicked());
  EXPECT_FALSE(Shown(offer));
  EXPECT_THAT(Progressions(),
              Contains(HasSubstr("\"PopUp100K\",\"partTwo\":\"Level_36_Dismiss_Clicked\"")));
}

TEST_F(PresentationScenesTest, TheTrendsVideoRevealsTheTrendsForGood) {
  game_.OpenLevel(6);
  game_.Driver().StepSeconds(8);
  ViewObject* button = game_.Driver().Find("/Canvas/GameUIHolder/Interface/Trends/TrendsButton");
  ASSERT_NE(button, nullptr);
  ASSERT_GT(button->localPosition.x, -540) << "back on screen after the preview";
  ASSERT_TRUE(game_.Driver().Click(button->Path()).Clicked());
  game_.Driver().StepFrames(1);
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
  game_.WatchToTheEnd();
  game_.Driver().StepSeconds(6);
  EXPECT_LT(button->localPosition.x, -540) << "the button went away";
  const Text* first =
      game_.Driver().Find("/Canvas/GameUIHolder/Interface/Trends/Board/Slot0/Text")->Get<Text>();
  EXPECT_EQ(first->text, "#Raincoat") << "the winning look trends first";
  EXPECT_FLOAT_EQ(first->color.a, 1) << "and stays";
}

TEST_F(PresentationScenesTest, TheFirstTrendFollowsTheLanguage) {
  game_.OpenLevel(6);
  const Text* first =
      game_.Driver().Find("/Canvas/GameUIHolder/Interface/Trends/Board/Slot0/Text")->Get<Text>();
  ASSERT_TRUE(game_.GetEngine().SelectLanguage("de"));
  EXPECT_EQ(first->text, "#Regenjacke");
}

TEST_F(PresentationScenesTest, TheFirstLevelsPointerShowsOnce) {
  game_.OpenLevel(1);
  const std::string pointer = "/Canvas/GameUIHolder/ChoiceArea/Pointer";
  EXPECT_TRUE(Shown(pointer));
  EXPECT_EQ(game_.Store().GetInt("PointerLevel1"), 1);
  game_.OpenLevel(1);
  EXPECT_FALSE(Shown(pointer)) << "shown once for the life of the save";
  game_.OpenLevel(2);
  EXPECT_TRUE(Shown(pointer)) << "level 2 has its own";
  game_.OpenLevel(3);
  EXPECT_FALSE(Shown(pointer));
}

TEST_F(PresentationScenesTest, TheAdDebuggerShowsTheServicesSettingsUnitsAndLastNotifications) {
  game_.OpenLevel(5);
  game_.Driver().StepSeconds(10);  // past the pause the controller keeps between videos
  ViewObject* debug = game_.Driver().Find("/CustomUI/Panel/Card/AdDebugger");
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(game_.GetEngine().CallOperation(*debug, "DebugTest.Test1"));
  game_.Driver().StepFrames(1);
  ASSERT_TRUE(Shown("/AdScreens/Debugger"));
  const std::string report =
      game_.Driver().Find("/AdScreens/Debugger/Card/Report")->Get<Text>()->text;
  EXPECT_THAT(report, HasSubstr("(started)"));
  EXPECT_THAT(report, HasSubstr("fill rate 1, load 0 s, video 3 s"));
  EXPECT_THAT(report, HasSubstr(": ready"));
  EXPECT_THAT(report, HasSubstr("Last notifications"));
  EXPECT_THAT(report, HasSubstr(": loaded"));
  EXPECT_THAT(report, Not(HasSubstr("none yet")));

  // A video shown while it is open is listed at once.
  game_.AskForReward(2);
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
  EXPECT_THAT(game_.Driver().Find("/AdScreens/Debugger/Card/Report")->Get<Text>()->text,
              HasSubstr("displayed for"));
  game_.WatchToTheEnd();

  ASSERT_TRUE(game_.Driver().Click("/AdScreens/Debugger/Card/Close").Clicked());
  game_.Driver().StepFrames(1);
  EXPECT_FALSE(Shown("/AdScreens/Debugger"));
}

}  // namespace
}  // namespace fenomen
