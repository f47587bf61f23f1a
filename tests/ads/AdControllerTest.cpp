/*
 * Runs the ad controller headlessly against a local mediation whose faults, fill and remote
 * variables each case can set. Most cases follow one path: start a game, often in a level with
 * 1000 followers, ask for an ad, step time or press its buttons, then check the card on screen,
 * the followers, the time scale and the music key. Timers count game time, so cases either set
 * them to 0 or step past them first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ads/AdController.h"
#include "ads/AdsGame.h"
#include "followers/Follower.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SilentAudio.h"
#include "platform/services/MediationSettings.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::AdsGame;

// Placement 3 pays a tenth more followers in a level: an easy grant to see.
constexpr int kClaim = 3;
// The grant needs a level, so the cases that count followers open this scene first.
constexpr int kClaimScene = 36;

float Followers(test::TestGame& game) {
  return keys::Follower.Get(game.Store());
}

// Starts each test in a level with 1000 followers and no wait between rewarded videos, so one
// grant shows as 1100 and two would show as more.
class AdControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.OpenLevel(kClaimScene);
    Follower::SetLiveCount(game_.Store(), 1000);
  }
  AdsGame game_{{{"remoteVariables", {{"rvInterstitialTimer", "0"}}}}};
};

// Checks the stages in order: the game frozen and muted, no pay halfway, pay and restore at the
// end, then two more seconds in which a late second grant would show. The music key starts at 0,
// so the 1 found afterwards proves that it is switched on and not put back to an earlier value.
TEST_F(AdControllerTest, AVideoPlayedToItsEndPaysOnceAndLeavesTheGameAsItWas) {
  keys::Music.Set(game_.Store(), 0);  // switched off on the house screen before
  game_.AskForReward(kClaim);
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
  EXPECT_EQ(game_.GetEngine().TimeScale(), 0) << "the game stands still under the video";
  EXPECT_EQ(keys::Music.Get(game_.Store()), 0);
  EXPECT_EQ(keys::EvetFlow.Get(game_.Store()), 1);
  EXPECT_FLOAT_EQ(game_.Driver().Audio().Volume(AudioChannel::Music), 0);
  EXPECT_FLOAT_EQ(game_.Driver().Audio().Volume(AudioChannel::Effects), 0);

  // The driver steps two seconds, yet game time must not move while the time scale is 0.
  const double gameTime = game_.GetEngine().GetTime().time;
  game_.Driver().StepSeconds(2);
  EXPECT_DOUBLE_EQ(game_.GetEngine().GetTime().time, gameTime);
  EXPECT_FLOAT_EQ(Followers(game_), 1000) << "nothing before the end";

  game_.WatchToTheEnd();
  // 1000 followers and a tenth more make 1100.
  EXPECT_FLOAT_EQ(Followers(game_), 1100);
  EXPECT_EQ(keys::Music.Get(game_.Store()), 1) << "on, whatever it was before";
  EXPECT_EQ(keys::EvetFlow.Get(game_.Store()), 0);
  EXPECT_EQ(game_.GetEngine().TimeScale(), 1);
  // The two channels come back at different levels, music at 0.1 and effects at 1, so one shared
  // restore value would fail here.
  EXPECT_FLOAT_EQ(game_.Driver().Audio().Volume(AudioChannel::Music), 0.1f);
  EXPECT_FLOAT_EQ(game_.Driver().Audio().Volume(AudioChannel::Effects), 1);
  EXPECT_EQ(game_.Screen().card, AdScreen::Card::None);
  EXPECT_EQ(game_.Zavo("RewardVideoShow"), 1);
  EXPECT_EQ(game_.Ads().rewardsGranted, 1);

  game_.Driver().StepSeconds(2);
  EXPECT_FLOAT_EQ(Followers(game_), 1100) << "one video, one reward";
}

TEST(AdControllerPacingTest, WhileTheVideoPlaysPacingDoesNotRunDown) {
  // 10 s of game time between rewarded videos: the 3 s video itself does not count.
  AdsGame game{{{"remoteVariables", {{"rvInterstitialTimer", "10"}}}}};
  // Plays for the whole timer first, as the assertion below needs this request to be let through.
  game.Driver().StepSeconds(10);
  game.AskForReward(0);
  ASSERT_EQ(game.Screen().card, AdScreen::Card::Rewarded);
  game.WatchToTheEnd();
  game.Driver().StepSeconds(5);  // 5 s of play since the request
  // Only 5 of the 10 s have passed, so the request is refused and no card opens.
  game.AskForReward(0);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);
  // 5 + 5.5 = 10.5 s of play since the first request, just past the timer.
  game.Driver().StepSeconds(5.5);
  game.AskForReward(0);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::Rewarded);
}

// The first video uses up the 30 s of play, so the request right after it is refused. The time
// scale of 1 at the end shows that a refused request does not leave the game frozen.
TEST(AdControllerPacingTest, ASecondRequestInsideTheRewardedTimerShowsAndGrantsNothing) {
  AdsGame game{{{"remoteVariables", {{"rvInterstitialTimer", "30"}}}}};
  game.OpenLevel(kClaimScene);
  Follower::SetLiveCount(game.Store(), 1000);
  game.Driver().StepSeconds(30);
  game.AskForReward(kClaim);
  game.WatchToTheEnd();
  ASSERT_FLOAT_EQ(Followers(game), 1100);
  game.AskForReward(kClaim);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);
  // Gives a grant that should not come five seconds to turn up before the followers are counted
  // again.
  game.Driver().StepSeconds(5);
  EXPECT_FLOAT_EQ(Followers(game), 1100);
  EXPECT_EQ(game.Zavo("RewardVideoShow"), 1);
  EXPECT_EQ(game.GetEngine().TimeScale(), 1);
}

// A video that does not pay: the game is restored and nothing is granted.
struct Unpaid {
  const char* name;
  // Holds only what makes the case special; the test adds the timer setting.
  nlohmann::json mediation;
  bool pressClose;        // the player closes it and confirms
  const char* zavoEvent;  // what the ad analytics report, or null
};

class UnpaidVideoTest : public ::testing::TestWithParam<Unpaid> {};

// The ways a video can fail to pay share one body, because the game must end in the same state
// after each: followers still 1000, time running, music and effects back on.
TEST_P(UnpaidVideoTest, RestoresTheGameAndGrantsNothing) {
  const Unpaid& c = GetParam();
  nlohmann::json mediation = c.mediation;
  // Replaces the whole "remoteVariables" object, so a case in the table cannot bring variables of
  // its own.
  mediation["remoteVariables"] = {{"rvInterstitialTimer", "0"}};
  AdsGame game(mediation);
  game.OpenLevel(kClaimScene);
  Follower::SetLiveCount(game.Store(), 1000);
  game.AskForReward(kClaim);
  // Closing takes two presses: the first only raises the question, and the game stays frozen until
  // the second one confirms.
  if (c.pressClose) {
    game.Driver().StepSeconds(1);
    ASSERT_TRUE(game.PressClose().Clicked());
    EXPECT_TRUE(game.Screen().asking) << "the question first";
    EXPECT_EQ(game.GetEngine().TimeScale(), 0);
    ASSERT_TRUE(game.Press("CloseAnyway").Clicked());
  }
  // Six seconds go past the 5 s without an ad on screen after which the controller restores the
  // game itself. ServiceGoesSilent depends on that; the other cases share the wait.
  game.Driver().StepSeconds(6);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);
  EXPECT_FLOAT_EQ(Followers(game), 1000);
  EXPECT_EQ(game.Ads().rewardsGranted, 0);
  EXPECT_EQ(game.GetEngine().TimeScale(), 1);
  EXPECT_EQ(keys::Music.Get(game.Store()), 1);
  EXPECT_EQ(keys::EvetFlow.Get(game.Store()), 0);
  EXPECT_FLOAT_EQ(game.Driver().Audio().Volume(AudioChannel::Effects), 1);
  // At least one report is enough, so a load that fails more than once does not break the case.
  if (c.zavoEvent != nullptr) {
    EXPECT_GE(game.Zavo(c.zavoEvent), 1) << c.zavoEvent;
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. A null event means that the case checks no analytics report.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnpaidVideoTest,
    ::testing::Values(
        Unpaid{"ClosedByThePlayer", nlohmann::json::object(), true, nullptr},
        Unpaid{"ClosedEarlyByTheService", {{"faults", {{"closeEarlyAfter", 1}}}}, false, nullptr},
        Unpaid{"LoadFailure", {{"faults", {{"loadFailure", true}}}}, false, "RewardVideoLoadFail"},
        Unpaid{"NoFill", {{"fillRate", 0}}, false, "RewardVideoLoadFail"},
        Unpaid{"DisplayFailure",
               {{"faults", {{"displayFailure", true}}}},
               false,
               "RewardVideoShowFail"},
        Unpaid{"ServiceGoesSilent", {{"faults", {{"silentAfterDisplay", true}}}}, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The question stays open for 5 s, longer than the 3 s video lasts, and still no reward is earned,
// so the video must be held while it is asked. After KeepWatching it runs on and pays the usual
// tenth.
TEST_F(AdControllerTest, KeepWatchingGoesOnAndStillPays) {
  game_.AskForReward(kClaim);
  game_.Driver().StepSeconds(1);
  ASSERT_TRUE(game_.PressClose().Clicked());
  game_.Driver().StepSeconds(5);
  EXPECT_TRUE(game_.Screen().asking);
  EXPECT_FALSE(game_.Screen().rewardEarned) << "the video waits for the answer";
  ASSERT_TRUE(game_.Press("KeepWatching").Clicked());
  game_.WatchToTheEnd();
  EXPECT_FLOAT_EQ(Followers(game_), 1100);
}

TEST_F(AdControllerTest, WhileAnAdShowsTheGameBelowTakesNoTap) {
  game_.AskForReward(kClaim);
  // The button must exist, otherwise the blocked click below would say nothing about the ad.
  ViewObject* right = game_.GetEngine().FindWithTag("Right");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(game_.Driver().Click(right->Path()).outcome, ClickOutcome::Blocked);
}

// A service that can also say "reward received" out of turn.
class TalkativeMediation : public LocalAdMediation {
 public:
  using LocalAdMediation::LocalAdMediation;
  // The lambda captures the unit by value, so it does not depend on the caller's string.
  void SayRewardReceived(const std::string& unit) {
    Notify([unit](const AdMediationListener& l) {
      l.rewardReceived(unit, AdReward{}, AdInfo{unit, "", ""});
    });
  }
};

// Sends two stray notifications, one before any video and one after the video has paid but before
// its card is closed. Neither may change the followers; only the real video between them moves the
// count, from 1000 to 1100.
TEST(AdControllerRewardTest, ARewardNotificationWithNoVideoOwedOneGrantsNothing) {
  MediationSettings settings;
  // With no start-up or load delay and a video of one second, a few frames are enough for each
  // stage.
  settings.startupSeconds = 0;
  settings.loadSeconds = 0;
  settings.videoSeconds = 1;
  settings.consentDialogState = ConsentDialogState::DoesNotApply;
  settings.remoteVariables["rvInterstitialTimer"] = "0";
  Log log;
  TalkativeMediation mediation(settings, log);  // outlives the game that uses it
  test::TestGame game(AdsGame::Options());
  PlatformServices& services = game.GetEngine().Services();
  // One object serves as both mediation and remote variables, and it is put in place before the
  // driver starts, so the game begins with it.
  services.SetMediation(&mediation);
  services.SetRemoteVariables(&mediation);
  HeadlessDriver& driver = game.Driver();
  // This mediation is updated by hand before each frame. It gets unscaled time, because a video
  // has to run on while the time scale is 0.
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      mediation.Update(driver.GetEngine().GetTime().unscaledTime);
      driver.StepFrames(1);
    }
  };
  ASSERT_TRUE(driver.Start(0));
  step(3);
  game.GetEngine().LoadScene(kClaimScene);
  step(2);
  Follower::SetLiveCount(game.Store(), 1000);
  const std::string unit = AdController::RewardedAdUnit();

  // Names a placement that would pay, so a notification wrongly accepted would show as 1100
  // followers.
  AdController::idNew = kClaim;
  mediation.SayRewardReceived(unit);
  step(2);
  EXPECT_FLOAT_EQ(Followers(game), 1000) << "no video on screen";

  AdController::Instance->ShowRewardedVideo();
  step(15);  // the video plays to its end and pays
  ASSERT_FLOAT_EQ(Followers(game), 1100);
  // The video has paid, but its card is still open, as Close is tapped only afterwards.
  mediation.SayRewardReceived(unit);
  step(2);
  EXPECT_FLOAT_EQ(Followers(game), 1100) << "never twice for one video";
  mediation.Tap(AdTap::Close);
  step(2);
  EXPECT_EQ(game.GetEngine().TimeScale(), 1);
}

// Without ads the grant follows `id` and not the number asked for: 7 is requested while `id` is 3,
// so followers rise to 1100 and the Bunny key stays 0.
TEST(AdControllerNoAdsTest, NoAdsGrantsItsOwnNumberWhateverIdNewHolds) {
  AdsGame game;
  game.OpenLevel(kClaimScene);
  Follower::SetLiveCount(game.Store(), 1000);
  AdController& ads = game.Ads();
  ads.noAds = true;
  ads.id = kClaim;
  game.AskForReward(7);  // the Bunny costume, not granted
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None) << "no ad at all";
  EXPECT_FLOAT_EQ(Followers(game), 1100);
  EXPECT_EQ(keys::Bunny.Get(game.Store()), 0);

  ads.id = 0;
  // Stops the time by hand, so that the 1 checked below can only come from the restore.
  game.GetEngine().SetTimeScale(0);
  game.AskForReward(kClaim);
  EXPECT_FLOAT_EQ(Followers(game), 1100) << "0 grants nothing";
  EXPECT_EQ(game.GetEngine().TimeScale(), 1) << "but still restores";
}

// A banner that is merely visible counts as loaded, not as shown: BannerShow stays 0 until a click
// expands it, and then becomes 1.
TEST(AdControllerBannerTest, BannerShowIsReportedOnlyWhenTheBannerExpands) {
  AdsGame game;
  game.OpenLevel(5);  // a level start shows the banner
  ASSERT_TRUE(game.Screen().bannerShown);
  EXPECT_EQ(game.Zavo("BannerLoad"), 1);
  EXPECT_EQ(game.Zavo("BannerShow"), 0);
  ASSERT_TRUE(game.Driver().Click("/AdScreens/Banner").Clicked());
  game.Driver().StepFrames(1);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::ExpandedBanner);
  EXPECT_EQ(game.Zavo("BannerShow"), 1);
  game.PressClose();
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);

  game.Ads().HideBanner();
  game.Driver().StepFrames(1);
  EXPECT_FALSE(game.Screen().bannerShown);
}

TEST(AdControllerBannerTest, TheBannerNeverCoversTheChoiceButtons) {
  AdsGame game;
  game.OpenLevel(6);  // no panel in front
  ViewObject* banner = game.Driver().Find("/AdScreens/Banner");
  ASSERT_TRUE(banner != nullptr && banner->ActiveInHierarchy());
  // Positions are centres and y grows upwards, so half the height is added for the banner's top
  // and taken away for a button's bottom edge.
  const float bannerTop = banner->WorldPosition().y + banner->size.y / 2;
  for (const char* side : {"Left", "Right"}) {
    ViewObject* button = game.GetEngine().FindWithTag(side);
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->WorldPosition().y - button->size.y / 2, bannerTop) << side;
  }
  // The edges alone do not prove that taps get through, so a real click is tried as well.
  EXPECT_TRUE(game.Driver().Click(game.GetEngine().FindWithTag("Left")->Path()).Clicked())
      << "the banner takes no tap meant for a choice";
}

// With nothing loaded at the start, the first ShowInter asks for two loads and its show fails. One
// loaded interstitial is left over from that, and the second call shows it. The interstitial timer
// of 0 lets the two calls follow each other at once.
TEST(AdControllerSwitchTest, BannersDisabledLoadsNothingAtStartAndTheFirstShowFindsNothing) {
  AdsGame game{{{"remoteVariables", {{"bannersDisabled", "1"}, {"interstitialTimer", "0"}}}}};
  game.Driver().StepSeconds(1);
  EXPECT_EQ(game.Mediation().LoadsAsked(), 0) << "All loads nothing";
  game.Ads().ShowInter();
  // Its own request loads an interstitial, and so does the show after it.
  EXPECT_EQ(game.Mediation().LoadsAsked(), 2);
  game.Driver().StepFrames(2);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);
  EXPECT_EQ(game.Zavo("InterstitialShowFail"), 1) << "the show found nothing loaded";
  EXPECT_EQ(game.Zavo("InterstitialLoad"), 1);
  game.Ads().ShowInter();
  game.Driver().StepFrames(1);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::Interstitial) << "the next one is ready";
}

// "maybe" cannot be read as a switch, so neither the start nor ShowInter asks for a load; a
// variable that is simply not set does not stop the ads in the other cases.
TEST(AdControllerSwitchTest, AnUnreadableRemoteSwitchMakesTheAskingCallDoNothing) {
  AdsGame game{{{"remoteVariables", {{"interstitialsDisabled", "maybe"}}}}};
  game.Driver().StepSeconds(1);
  EXPECT_EQ(game.Mediation().LoadsAsked(), 0);
  game.Ads().ShowInter();
  game.Driver().StepFrames(2);
  EXPECT_EQ(game.Mediation().LoadsAsked(), 0);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);
}

// Unlike a rewarded video, an interstitial leaves the time scale at 1 and EvetFlow at 0; only the
// sound is switched off.
TEST(AdControllerInterstitialTest, AnInterstitialSilencesTheGameWithoutFreezingIt) {
  AdsGame game{{{"remoteVariables", {{"interstitialTimer", "20"}}}}};
  game.Ads().ShowInter();
  game.Driver().StepFrames(1);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None) << "not before 20 s of game time";
  // The timer also holds back the first interstitial, so the 20 s are played from the start of the
  // game.
  game.Driver().StepSeconds(20);
  game.Ads().ShowInter();
  game.Driver().StepFrames(1);
  ASSERT_EQ(game.Screen().card, AdScreen::Card::Interstitial);
  EXPECT_EQ(keys::Music.Get(game.Store()), 0);
  EXPECT_EQ(game.GetEngine().TimeScale(), 1);
  EXPECT_EQ(keys::EvetFlow.Get(game.Store()), 0);
  EXPECT_EQ(game.Count("AttributionTracker", "TrackEvent"), 1);
  EXPECT_FALSE(game.PressClose().Clicked()) << "no close button for the first second";
  // The same press that failed a moment ago works once the card has been open for a second.
  game.Driver().StepSeconds(1);
  ASSERT_TRUE(game.PressClose().Clicked());
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None);
  EXPECT_EQ(keys::Music.Get(game.Store()), 1);
  EXPECT_EQ(game.Ads().interstitialsShown, 1);
}

// The service drops the ad without a closing notification, so the music key would stay 0 unless
// the controller noticed by itself that no ad is on screen.
TEST(AdControllerInterstitialTest, AnInterstitialLostWithoutAWordDoesNotLeaveTheGameSilent) {
  AdsGame game{{{"faults", {{"silentAfterDisplay", true}}},
                {"remoteVariables", {{"interstitialTimer", "0"}}}}};
  game.Ads().ShowInter();
  game.Driver().StepFrames(2);
  ASSERT_EQ(keys::Music.Get(game.Store()), 0);
  EXPECT_EQ(game.Screen().card, AdScreen::Card::None) << "the fault: gone, no word said";
  // Steps 0.2 s beyond the limit, so the controller has a few frames to react.
  game.Driver().StepSeconds(AdController::kSilentSeconds + 0.2);
  EXPECT_EQ(keys::Music.Get(game.Store()), 1);
  EXPECT_FLOAT_EQ(game.Driver().Audio().Volume(AudioChannel::Effects), 1);
  EXPECT_TRUE(game.Driver().LogContains("no ad on screen for 5 s"));
}

}  // namespace
}  // namespace fenomen
