/*
 * Plays the game without a display to check that events in a level reach the ad code and that the
 * ads act back on the level. Each test builds an AdsGame, opens a scene by index, then clicks or
 * steps frames and reads the ad screen, the active scene or the store. Time passes only as frames
 * are stepped, so how far a test steps between an action and its check is part of what it proves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ads/AdController.h"
#include "ads/AdsGame.h"
#include "followers/Follower.h"
#include "level/FenomenManager.h"
#include "level/LevelChoice.h"
#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::AdsGame;

// Clicks the side whose outcome is `outcome` ("Clothes", "Clothes2" or "Fail").
bool Answer(AdsGame& game, const std::string& outcome) {
  const LevelChoice* choice = game.GetEngine().FindByName("Canvas")->Get<LevelChoice>();
  // Anything that is not the right side's outcome falls through to Left, so an outcome found on
  // neither side still clicks Left.
  const std::string side = choice->rightOutcome == outcome ? "Right" : "Left";
  const bool clicked = game.Driver().Click(game.GetEngine().FindWithTag(side)->Path()).Clicked();
  game.Driver().StepFrames(1);
  return clicked;
}

// The timers are passed as text because the mediation settings reject remote variables of other
// types. "0" lets an interstitial come at once, while "600" is far longer than a test runs.
nlohmann::json Paced(const char* interstitialTimer) {
  return {{"remoteVariables",
           {{"interstitialTimer", interstitialTimer}, {"rvInterstitialTimer", "0"}}}};
}

TEST(AdWiringTest, ALevelEndAsksForAnInterstitialExceptAfterLevelOneOrWithNoAds) {
  struct Case {
    int scene;
    bool noAds;
    bool shown;
  };
  for (const Case c : {Case{1, false, false}, Case{3, false, true}, Case{4, true, false}}) {
    AdsGame game(Paced("0"));
    game.Ads().noAds = c.noAds;
    game.OpenLevel(c.scene);
    ASSERT_TRUE(Answer(game, "Clothes")) << c.scene;
    // The card is up for only 1 s and can be gone before the scene changes, so each poll latches a
    // sighting instead of looking once at the end.
    bool shown = false;
    EXPECT_TRUE(game.Driver().StepUntil(
        [&] {
          shown = shown || game.Screen().card == AdScreen::Card::Interstitial;
          return game.GetEngine().ActiveSceneIndex() != c.scene;
        },
        12))
        << "the level moves on either way";
    EXPECT_EQ(shown, c.shown) << c.scene;
  }
}

TEST(AdWiringTest, TheDelayedCallAsksForAnInterstitialThreeSecondsLater) {
  AdsGame game(Paced("0"));
  game.OpenLevel(6);
  FenomenManager::instance->CallWithDelayShowInter();
  // The two steps bracket the delay: nothing at 2.9 s, the card by 3.1 s, with one 0.1 s frame of
  // slack on either side.
  game.Driver().StepSeconds(2.9);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);
  game.Driver().StepSeconds(0.2);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::Interstitial);
}

TEST(AdWiringTest, TheFailScreensTryAgainPlaysAVideoThatFreezesTheLevelAndThenGoesToLevelOne) {
  AdsGame game(Paced("600"));
  game.OpenLevel(8);  // a plain wrong answer here fails
  ASSERT_TRUE(Answer(game, "Fail"));
  game.Driver().StepSeconds(1);
  ViewObject* tryAgain = game.GetEngine().FindByName("TryAgain");
  ASSERT_NE(tryAgain, nullptr);
  ASSERT_TRUE(game.Driver().Click(tryAgain->Path()).Clicked());
  game.Driver().StepFrames(1);
  ASSERT_EQ(game.Screen().card, AdScreen::Card::Rewarded);
  // One frame plus 2.5 s is still short of the 3 s video, so the scene must not have changed yet.
  game.Driver().StepSeconds(2.5);
  EXPECT_EQ(game.GetEngine().ActiveSceneIndex(), 8) << "the level's advance waits under the video";
  game.WatchToTheEnd();
  game.Driver().StepFrames(2);
  EXPECT_EQ(game.GetEngine().ActiveSceneIndex(), 1);
}

TEST(AdWiringTest, TheFollowerOffersWatchButtonPaysAndItsLaterCloses) {
  for (const bool watch : {true, false}) {
    AdsGame game(Paced("600"));
    game.OpenLevel(36);
    Follower::SetLiveCount(game.Store(), 20000);
    Follower::instance->HidePanel();  // the board opened on the first arrival
    game.Driver().StepFrames(1);
    // The offer is the first child of the tagged panel, and its path is the prefix for both
    // buttons.
    ViewObject* offer = game.GetEngine().FindWithTag("100KPanel")->Child(0);
    ASSERT_TRUE(offer->ActiveSelf());
    const std::string card = offer->Path() + "/Card/";
    if (!watch) {
      ASSERT_TRUE(game.Driver().Click(card + "Later").Clicked());
      game.Driver().StepFrames(1);
      EXPECT_FALSE(offer->ActiveSelf());
      EXPECT_FLOAT_EQ(keys::Follower.Get(game.Store()), 20000);
      continue;
    }
    ASSERT_TRUE(game.Driver().Click(card + "Watch").Clicked());
    game.Driver().StepFrames(1);
    EXPECT_TRUE(offer->ActiveSelf()) << "nothing changes before the video ends";
    game.WatchToTheEnd();
    EXPECT_FALSE(offer->ActiveSelf());
    // The reward adds 2000 to the 20000 set above, and is paid only once the finished video is
    // closed.
    EXPECT_FLOAT_EQ(keys::Follower.Get(game.Store()), 22000);
    // The Watch button chose placement 3, which stays set after the payout.
    EXPECT_EQ(AdController::idNew, 3);
  }
}

TEST(AdWiringTest, TheBannerShowsAtALevelStartAndHidesWhenTheLeaderboardOpens) {
  AdsGame game;
  game.OpenLevel(6);
  EXPECT_TRUE(game.Screen().bannerShown);
  game.OpenLevel(16);  // a first arrival at a main level opens the board
  ASSERT_TRUE(Follower::instance->GetObject().Child(Follower::kPanelChild)->ActiveSelf());
  EXPECT_FALSE(game.Screen().bannerShown);
}

}  // namespace
}  // namespace fenomen
