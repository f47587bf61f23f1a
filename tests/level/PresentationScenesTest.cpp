/*
 * Opens real levels and checks the presentation pieces in them: prompts, offers, trends, pointers,
 * the ad debugger, the story and the house. A test opens a level by index, lets game time run past
 * an animation or a timer, presses buttons by their path, and then reads visibility, positions,
 * texts, stored keys or recorded analytics lines. Rewarded videos come up on a simulated ad screen
 * and pay out once watched to the end. The waits and positions follow the timing of the scenes, so
 * a change to an animation there usually needs a change here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsGame.h"
#include "followers/Follower.h"
#include "house/HouseGame.h"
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
  // Gives the progression events recorded since the last Clear, which is why tests clear just
  // before the press they examine.
  std::vector<std::string> Progressions() {
    return game_.Events().Lines("ProductAnalytics", "Progression");
  }
  // A missing object fails the test here instead of passing as hidden, so a renamed path cannot
  // make an EXPECT_FALSE succeed by accident.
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

  // From here on the record holds only what the press and the video cause, so the check for a
  // missing completion further down covers the whole replay.
  game_.Events().Clear();
  ASSERT_TRUE(game_.Driver().Click(std::string(kPrompt) + "/Card/Watch").Clicked());
  game_.Driver().StepFrames(1);
  // The level to replay is remembered in the store, because the video's reward arrives later and
  // must know where to go.
  EXPECT_EQ(keys::RestartLevel.Get(game_.Store()), 3);
  EXPECT_THAT(Progressions(),
              Contains(HasSubstr("\"Restart\",\"partTwo\":\"Level_3_Restart_Clicked\"")));
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded) << "placement 2's video";

  game_.WatchToTheEnd();
  // The reward only asks for the level; these frames let the scene load and run before its index
  // is read.
  game_.Driver().StepFrames(3);
  EXPECT_EQ(game_.GetEngine().ActiveSceneIndex(), 3) << "the level is played again";
  EXPECT_THAT(Progressions(), Not(Contains(HasSubstr("Level3Completed"))));
  EXPECT_EQ(game_.Count("AttributionTracker", "TrackEvent"), 0);
  // The mark of a rewarded restart has to be used up by now, or the next real end of a level would
  // be taken for a restart too.
  EXPECT_EQ(keys::VideoReward.Get(game_.Store()), 0);
  EXPECT_FALSE(game_.Store().HasKey("Level3Completed"));
}

TEST_F(PresentationScenesTest, AReplayedEarlierLevelOpensWithoutTheLeaderboard) {
  // The board outlives scene loads: this one pointer is used across levels 20, 21 and 22.
  Follower* board = Follower::instance.Get();
  ASSERT_NE(board, nullptr);
  game_.OpenLevel(20);
  // Hidden by hand after each arrival, so that a panel seen later can only have been opened by the
  // newest scene load.
  board->HidePanel();
  keys::RestartLevel.Set(game_.Store(), 20);  // pressed in level 20 ...
  game_.OpenLevel(21);                        // ... the video comes in level 21
  board->HidePanel();
  game_.Driver().StepSeconds(10);  // past the pause the controller keeps between videos
  // The same placement as the restart prompt. The stored 20 decides where the reward leads, not
  // the level 21 in which the video is watched.
  game_.AskForReward(2);
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
  game_.WatchToTheEnd();
  game_.Driver().StepFrames(3);
  ASSERT_EQ(game_.GetEngine().ActiveSceneIndex(), 20) << "level 20 is played again";
  EXPECT_FALSE(board->PanelShown()) << "a replay, not a first arrival";
  // Last follows the replay back to 20 although level 21 was opened in between.
  EXPECT_EQ(keys::Last.Get(game_.Store()), 20);
  EXPECT_EQ(keys::VideoReward.Get(game_.Store()), 0);

  game_.OpenLevel(22);
  EXPECT_TRUE(board->PanelShown()) << "the next new level still opens with it";
}

TEST_F(PresentationScenesTest, TheFollowerOfferDismissedIsReported) {
  keys::Last.Set(game_.Store(), 36);  // a level played before: no leaderboard over it
  game_.OpenLevel(36);
  const std::string offer = "/Canvas/Panels/FollowerOffer100K/FollowerOffer";
  ASSERT_TRUE(Shown(offer)) << "level 36 offers followers";
  game_.Events().Clear();
  ASSERT_TRUE(game_.Driver().Click(offer + "/Card/Later").Clicked());
  EXPECT_FALSE(Shown(offer));
  // The event names the offer in one part and the level with the action in the other, so the level
  // number 36 must appear in the second.
  EXPECT_THAT(Progressions(),
              Contains(HasSubstr("\"PopUp100K\",\"partTwo\":\"Level_36_Dismiss_Clicked\"")));
}

TEST_F(PresentationScenesTest, TheTrendsVideoRevealsTheTrendsForGood) {
  game_.OpenLevel(6);
  // Long enough for the opening preview to finish, since the button is away while the trends are
  // shown.
  game_.Driver().StepSeconds(8);
  ViewObject* button = game_.Driver().Find("/Canvas/GameUIHolder/Interface/Trends/TrendsButton");
  ASSERT_NE(button, nullptr);
  // An x of -540 serves as the edge of the screen in this test: greater is in view, smaller is
  // gone.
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
  // A preview would have faded its texts to alpha 0 by now; full alpha tells the paid reveal from
  // it.
  EXPECT_FLOAT_EQ(first->color.a, 1) << "and stays";
}

TEST_F(PresentationScenesTest, TheFirstTrendFollowsTheLanguage) {
  game_.OpenLevel(6);
  // Fetched before the language changes, so the same Text object has to update in place, without
  // the level being reloaded.
  const Text* first =
      game_.Driver().Find("/Canvas/GameUIHolder/Interface/Trends/Board/Slot0/Text")->Get<Text>();
  ASSERT_TRUE(game_.GetEngine().SelectLanguage("de"));
  EXPECT_EQ(first->text, "#Regenjacke");
}

TEST_F(PresentationScenesTest, TheFirstLevelsPointerShowsOnce) {
  game_.OpenLevel(1);
  const std::string pointer = "/Canvas/GameUIHolder/ChoiceArea/Pointer";
  EXPECT_TRUE(Shown(pointer));
  // The mark is stored under the level's own number, which is why reopening level 1 hides the
  // pointer while level 2 still shows one.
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
  // Opens the debugger by calling the operation by its name on the object, so the development
  // panel itself need not be open.
  ASSERT_TRUE(game_.GetEngine().CallOperation(*debug, "DebugTest.Test1"));
  game_.Driver().StepFrames(1);
  ASSERT_TRUE(Shown("/AdScreens/Debugger"));
  // A copy of the text at this moment. The check after the video has to find the object again to
  // see the newer lines.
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
  // The video is finished first so that its card no longer covers the debugger's close button.
  game_.WatchToTheEnd();

  ASSERT_TRUE(game_.Driver().Click("/AdScreens/Debugger/Card/Close").Clicked());
  game_.Driver().StepFrames(1);
  EXPECT_FALSE(Shown("/AdScreens/Debugger"));
}

TEST_F(PresentationScenesTest, TheMysteryBoxTurnsItsRaysAndOffersLaterAfterAMoment) {
  game_.OpenLevel(35);
  const std::string card = "/Canvas/Panels/MystryBoxHolder/MysteryBoxPanel/Card";
  ASSERT_TRUE(Shown(card)) << "level 35 opens the mystery box";
  EXPECT_TRUE(Shown(card + "/Watch")) << "the video button at once";
  EXPECT_FALSE(Shown(card + "/Later"));
  EXPECT_TRUE(Shown(card + "/Close")) << "the ✕ and the back key close it at any time";
  ViewObject* rays = game_.Driver().Find(card + "/Rays");
  ASSERT_NE(rays, nullptr);
  // Only the change is compared, because the rays may have turned already while the level opened.
  // More than 30 degrees in 1.6 s means a speed of about 19 degrees per second or more.
  const float turned = rays->localRotation;
  game_.Driver().StepSeconds(1.6);
  EXPECT_TRUE(Shown(card + "/Later"));
  EXPECT_GT(rays->localRotation - turned, 30) << "the rays behind the gift turn";
  Follower::instance->HidePanel();  // the fame ranking opens over it; a player closes it
  ASSERT_TRUE(game_.Driver().Click(card + "/Later").Clicked());
  EXPECT_FALSE(Shown(card));
}

TEST_F(PresentationScenesTest, TheSettingsShowTheNewLanguageBadgeOnceAndExplainTheFollowers) {
  const std::string panel = "/Canvas/Settings/SettingsPanel/Card";
  // Level 6 is the first opening of the settings and uses the badge up; level 8 is the second and
  // must not show it. The settings of level 8 stay open after the loop, and the help note below is
  // opened from them.
  for (int level : {6, 8}) {
    game_.OpenLevel(level);
    ASSERT_TRUE(game_.Driver().Click("/Canvas/Settings/Gear").Clicked()) << level;
    game_.Driver().StepFrames(1);
    EXPECT_EQ(Shown(panel + "/LanguageRow/Toggle/New"), level == 6)
        << "the badge is for the first sight only";
  }
  EXPECT_FALSE(Shown(panel + "/HelpNote"));
  ASSERT_TRUE(game_.Driver().Click(panel + "/Help").Clicked());
  ASSERT_TRUE(Shown(panel + "/HelpNote"));
  EXPECT_THAT(game_.Driver().Find(panel + "/HelpNote/Line")->Get<Text>()->text, HasSubstr("2M+"));
  ASSERT_TRUE(game_.Driver().Click(panel + "/HelpNote/Close").Clicked());
  EXPECT_FALSE(Shown(panel + "/HelpNote"));
  EXPECT_TRUE(Shown(panel)) << "only the note closes";
}

TEST_F(PresentationScenesTest, TheLiveStreamThrowsItsTrendingTagsThenLetsThemDriftUp) {
  game_.OpenLevel(27);
  const std::string feed = "/LiveStream/Trending";
  ASSERT_TRUE(Shown(feed)) << "level 27 is live";
  ViewObject* panel = game_.Driver().Find(feed);
  const float start = panel->localPosition.y;
  // Adds up to 5.6 s: 1.5 s of lead, three throws of 1.2 s each and half a second of margin.
  game_.Driver().StepSeconds(1.5 + 3 * 1.2 + 0.5);
  // The tags land 56 apart from 190 downwards: 190, 134 and 78.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(game_.Driver().Find(feed + "/Tag" + std::to_string(i))->localPosition.y,
                    190 - 56 * i)
        << i;
  }
  // The throws move the tags inside the panel, so the panel itself must not have moved yet; the
  // drift that follows moves the panel.
  EXPECT_FLOAT_EQ(panel->localPosition.y, start);
  // After 5.4 s more the panel must have climbed by more than 56, the distance between two tags.
  game_.Driver().StepSeconds(3 + 2.4);
  EXPECT_GT(panel->localPosition.y, start + 56) << "and on up the stream";
}

TEST_F(PresentationScenesTest, TheStorysWrongAnswerFadesAwayAndThePhoneAnswersShrink) {
  // The story is the second scene from the end and the tutorial house the last, so scenes added at
  // the end of the list would shift both.
  const int story = game_.GetEngine().SceneCount() - 2;
  game_.OpenLevel(story);
  game_.Driver().StepSeconds(4);
  const std::string choices = "/Story/ChoiceBeat";
  ASSERT_TRUE(Shown(choices + "/Buttons"));
  ASSERT_TRUE(game_.Driver().Click(choices + "/Buttons/NapSlot/Nap").Clicked());
  EXPECT_TRUE(Shown(choices + "/Nope"));
  game_.Driver().StepSeconds(0.5);
  EXPECT_FALSE(game_.Driver().Click(choices + "/Buttons/NapSlot/Nap").Clicked())
      << "the wrong answer is gone for good";
  // The button can still be found, only smaller and no longer clickable: it is faded out, not
  // destroyed.
  EXPECT_LT(game_.Driver().Find(choices + "/Buttons/NapSlot/Nap")->localScale.x, 0.9f);
  ASSERT_TRUE(game_.Driver().Click(choices + "/Buttons/FilmSlot/Film").Clicked());
  EXPECT_FALSE(Shown(choices + "/Nope")) << "the right one clears its bubble";

  game_.Driver().StepSeconds(2.6 + 1.2);
  const std::string answers = "/Story/PhoneBeat/Phone/Screen/Answers";
  ASSERT_TRUE(Shown(answers));
  ASSERT_TRUE(game_.Driver().Click(answers + "/AnswerYes").Clicked());
  // Looks in the middle of the shrink, when the pair is smaller but still active; 0.2 s later the
  // shrink is over and the answers are hidden.
  game_.Driver().StepSeconds(0.12);
  ASSERT_TRUE(Shown(answers)) << "the pair shrinks before it goes";
  EXPECT_LT(game_.Driver().Find(answers + "/AnswerNo")->localScale.x, 1);
  game_.Driver().StepSeconds(0.2);
  EXPECT_FALSE(Shown(answers));
}

TEST_F(PresentationScenesTest, TheTutorialHousesPointerBouncesUnderItsButton) {
  game_.OpenLevel(game_.GetEngine().SceneCount() - 1);
  game_.Driver().StepSeconds(3.0 + 1.6);
  const std::string pointer = "/TutorialCanvas/Open/Pointer";
  ASSERT_TRUE(Shown(pointer)) << "with the button that opens the house";
  ViewObject* hand = game_.Driver().Find(pointer);
  float low = hand->localPosition.y;
  float high = low;
  // Where the bounce stands at a given frame is not fixed, so the lowest and highest points over
  // 60 frames are compared instead of two chosen moments.
  for (int frame = 0; frame < 60; ++frame) {
    game_.Driver().StepFrames(1);
    low = std::min(low, hand->localPosition.y);
    high = std::max(high, hand->localPosition.y);
  }
  EXPECT_GT(high - low, 20) << "up and down";
  EXPECT_LT(high - low, 28.5f);
}

TEST(PresentationHouseTest, TheGoldShowersPlusRisesEachTimeItFalls) {
  test::HouseGame game;
  game.OpenHouse();
  ViewObject* plus = game.InHouse("Screen/GoldRush/Plus");
  ASSERT_NE(plus, nullptr);
  // Read once, before the first shower. If the plus did not return to its place, the second round
  // would start 32 too high and fail.
  const float home = plus->localPosition.y;
  for (int shower = 0; shower < 2; ++shower) {
    ASSERT_TRUE(game.GetEngine().CallOperation(game.House().GetObject(),
                                               "HouseManager.GoldOfferCompleted"));
    ASSERT_TRUE(plus->ActiveInHierarchy()) << shower;
    EXPECT_FLOAT_EQ(plus->localPosition.y, home) << shower << ": from its place";
    game.Driver().StepSeconds(1.5);
    EXPECT_FLOAT_EQ(plus->localPosition.y, home + 32) << shower << ": two hops up";
    // 2.7 s after the start the shower is over and has hidden the plus, which lets the next round
    // show it anew.
    game.Driver().StepSeconds(1.2);
    EXPECT_FALSE(plus->ActiveInHierarchy()) << shower;
  }
}

}  // namespace
}  // namespace fenomen
