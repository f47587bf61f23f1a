/*
 * Drives the local ad service through whole ad lives, from start and load to show, reward and
 * close, with no real waiting. Make builds the service and starts it. Pass then moves the test's
 * clock, calls Update and drains the queue frame by frame, and each callback that comes out adds a
 * line to heard_. Tests alternate these steps with taps and compare what Heard returns, so they
 * check the order of notifications as well as their content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/LocalAdMediation.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;

// The service on its own: a queue drained by the test, a clock stepped by
// the test, and every notification written down as one word.
class LocalAdMediationTest : public ::testing::Test {
 protected:
  // The durations differ, so a test can tell by the elapsed time which stage has ended. A test
  // that needs other values changes settings_ before Make, which hands them to the constructor.
  LocalAdMediationTest() {
    log_.SetEchoLevel(LogLevel::Error);
    settings_.startupSeconds = 1;
    settings_.loadSeconds = 2;
    settings_.videoSeconds = 10;
    settings_.interstitialSeconds = 3;
  }
  // The listener is set before Initialize, so the "initialized" notification has somewhere to go.
  // Update(0) gives the service the same starting time as now_.
  void Make() {
    service_ = std::make_unique<LocalAdMediation>(settings_, log_);
    service_->AttachQueue(queue_);
    AdMediationListener l;
    l.initialized = [this](const MediationConfiguration&) { heard_.push_back("initialized"); };
    l.loaded = [this](const std::string& u, const AdInfo&) { heard_.push_back("loaded " + u); };
    l.loadFailed = [this](const std::string& u, int e) {
      heard_.push_back("loadFailed " + u + " " + std::to_string(e));
    };
    l.displayed = [this](const std::string& u, const AdInfo& i) {
      heard_.push_back("displayed " + u + " " + i.placement);
    };
    l.displayFailed = [this](const std::string& u, int e, const AdInfo&) {
      heard_.push_back("displayFailed " + u + " " + std::to_string(e));
    };
    l.hidden = [this](const std::string& u, const AdInfo&) { heard_.push_back("hidden " + u); };
    l.rewardReceived = [this](const std::string& u, const AdReward&, const AdInfo&) {
      heard_.push_back("reward " + u);
    };
    service_->SetListener(std::move(l));
    service_->Update(0);
    service_->Initialize({"inter", "rewarded", "banner"});
  }
  // Real seconds pass, a frame each 0.1 s, the queue drained each frame.
  void Pass(double seconds) {
    const double end = now_ + seconds;
    // Ten additions of 0.1 give slightly less than 1, so a plain comparison would run an eleventh
    // frame in Pass(1). The small slack stops the loop at ten.
    while (now_ < end - 1e-9) {
      now_ += 0.1;
      // Update goes first, so what it posts to the queue is heard in the same frame.
      service_->Update(now_);
      queue_.Drain();
    }
  }
  // Hands over what was heard since the last call and forgets it. Calling it without using the
  // result discards the setup's notifications.
  std::vector<std::string> Heard() {
    auto heard = heard_;
    heard_.clear();
    return heard;
  }

  Log log_;
  MediationSettings settings_;
  MainThreadQueue queue_;
  std::unique_ptr<LocalAdMediation> service_;
  std::vector<std::string> heard_;
  double now_ = 0;
};

TEST_F(LocalAdMediationTest, ALoadAskedBeforeTheStartWaitsForItAndNothingIsSaidInsideACall) {
  Make();
  service_->LoadRewardedAd("rewarded");
  // This unit is not in the list given to Initialize, so its load fails without waiting for the
  // start.
  service_->LoadInterstitial("nobody");
  EXPECT_TRUE(Heard().empty()) << "not even a failure, until the queue runs";
  queue_.Drain();
  EXPECT_THAT(Heard(), ElementsAre("loadFailed nobody -5001"));
  Pass(1);
  EXPECT_THAT(Heard(), ElementsAre("initialized"));
  EXPECT_FALSE(service_->IsRewardedAdReady("rewarded"));
  // The load takes 2 s on top of the 1 s start, so the ad is ready by 3 s and not at 1 s.
  Pass(2);
  EXPECT_THAT(Heard(), ElementsAre("loaded rewarded"));
  EXPECT_TRUE(service_->IsRewardedAdReady("rewarded"));
}

TEST_F(LocalAdMediationTest, TheRewardComesOnlyAtTheEndOfTheVideoAndOnce) {
  Make();
  Pass(1);
  service_->LoadRewardedAd("rewarded");
  Pass(2);
  Heard();
  service_->ShowRewardedAd("rewarded", "Level");
  EXPECT_TRUE(service_->IsFullScreenAdShowing());
  EXPECT_FALSE(service_->IsRewardedAdReady("rewarded")) << "a loaded ad is shown once";
  Pass(5);
  service_->Tap(AdTap::Close);
  EXPECT_TRUE(service_->Screen().asking);
  // Twenty seconds is longer than the whole video, so a countdown still running behind the
  // question would have paid the reward here.
  Pass(20);
  EXPECT_THAT(Heard(), ElementsAre("displayed rewarded Level")) << "the video waits for the answer";
  service_->Tap(AdTap::KeepWatching);
  // Five of the ten seconds were watched before the question. 4.8 more make 9.8, still unpaid, and
  // the next 0.3 passes the end.
  Pass(4.8);
  EXPECT_TRUE(Heard().empty());
  Pass(0.3);
  EXPECT_THAT(Heard(), ElementsAre("reward rewarded"));
  Pass(5);
  service_->Tap(AdTap::Close);
  // Tap only queues the notification; without a drain "hidden" would not be heard yet.
  queue_.Drain();
  EXPECT_THAT(Heard(), ElementsAre("hidden rewarded"));
  EXPECT_FALSE(service_->IsFullScreenAdShowing());
}

TEST_F(LocalAdMediationTest, AVideoClosedBeforeItsEndIsHiddenUnpaid) {
  Make();
  Pass(1);
  service_->LoadRewardedAd("rewarded");
  Pass(2);
  Heard();
  service_->ShowRewardedAd("rewarded", "Level");
  Pass(9.5);
  service_->Tap(AdTap::Close);
  service_->Tap(AdTap::ConfirmClose);
  // Long enough to pass the tenth second, so a reward still pending after the close would show up.
  Pass(5);
  EXPECT_THAT(Heard(), ElementsAre("displayed rewarded Level", "hidden rewarded"));
}

TEST_F(LocalAdMediationTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  Make();
  Pass(1);
  service_->LoadInterstitial("inter");
  Pass(2);
  Heard();
  service_->ShowInterstitial("inter", "Level");
  Pass(1);
  EXPECT_EQ(service_->Screen().secondsLeft, 2);
  // With two seconds left the tap does nothing: it is not remembered, and the ad stays until a new
  // tap after the countdown.
  service_->Tap(AdTap::Close);
  EXPECT_TRUE(service_->IsFullScreenAdShowing());
  Pass(2);
  EXPECT_TRUE(service_->Screen().canClose);
  service_->Tap(AdTap::Close);
  queue_.Drain();
  EXPECT_THAT(Heard(), ElementsAre("displayed inter Level", "hidden inter"));
}

TEST_F(LocalAdMediationTest, AShowWithNothingLoadedOrWhileAnotherShowsFailsToDisplay) {
  Make();
  Pass(1);
  Heard();
  service_->ShowInterstitial("inter", "Level");
  service_->LoadRewardedAd("rewarded");
  service_->LoadInterstitial("inter");
  Pass(2);
  service_->ShowRewardedAd("rewarded", "Level");
  // This unit is loaded, so the failure comes from the rewarded ad already on screen. Hence a
  // different code from the first show, which had nothing loaded.
  service_->ShowInterstitial("inter", "Level");
  queue_.Drain();
  // Loads that end in the same frame are told in the order of their units' names.
  EXPECT_THAT(Heard(), ElementsAre("displayFailed inter -24", "loaded inter", "loaded rewarded",
                                   "displayed rewarded Level", "displayFailed inter -5201"));
}

TEST_F(LocalAdMediationTest, TheFillRateSpreadsFillsEvenly) {
  settings_.fillRate = 0.5;
  settings_.loadSeconds = 0;
  Make();
  Pass(1);
  Heard();
  for (int i = 0; i < 4; ++i) {
    service_->LoadInterstitial("inter");
    Pass(0.1);
    // A filled turn uses up its ad, so the next turn has to load again. The first Close falls
    // within the 3 s countdown and is ignored; after 3.1 s the second one ends the ad.
    if (service_->IsInterstitialReady("inter")) service_->ShowInterstitial("inter", "Level");
    service_->Tap(AdTap::Close);
    Pass(3.1);
    service_->Tap(AdTap::Close);
    Pass(0.1);
  }
  int filled = 0;
  int empty = 0;
  for (const std::string& word : Heard()) {
    filled += word == "loaded inter" ? 1 : 0;
    empty += word == "loadFailed inter 204" ? 1 : 0;
  }
  // Half of four loads is exactly two. The counts are exact because fills follow the rate evenly
  // and not by chance; which turns are filled is left open.
  EXPECT_EQ(filled, 2);
  EXPECT_EQ(empty, 2);
}

}  // namespace
}  // namespace fenomen
