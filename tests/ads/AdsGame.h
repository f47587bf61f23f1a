#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdController.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/services/AdScreens.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "support/TestGame.h"

namespace fenomen::test {

// The real game with its ad controller on a local mediation service that
// starts and loads at once, shows 3 s videos and 1 s interstitials and asks
// no consent, unless `mediation` (fields of the data folder's
// mediation.json) says otherwise. The splash is built and its first frames
// run, so the ads are loaded when the test begins. Frames are autoplay's
// 0.1 s unless `frameSeconds` says otherwise.
class AdsGame : public TestGame {
 public:
  explicit AdsGame(const nlohmann::json& mediation = nlohmann::json::object(),
                   const std::string& zavo = "", double frameSeconds = 0.1)
      : TestGame(Options(frameSeconds)) {
    nlohmann::json settings = {{"startupSeconds", 0},
                               {"loadSeconds", 0},
                               {"videoSeconds", 3},
                               {"interstitialSeconds", 1},
                               {"consentDialogState", "doesNotApply"}};
    settings.merge_patch(mediation);
    std::ofstream(DataDir() / "mediation.json") << settings.dump();
    if (!zavo.empty()) std::ofstream(DataDir() / "zavo.json") << zavo;
    Relaunch();
    sink_ = &Driver().RecordAnalytics();
    Driver().Start(0);
    Driver().StepFrames(3);
  }

  static TestGameOptions Options(double frameSeconds = 0.1) {
    TestGameOptions options;
    options.frameSeconds = frameSeconds;
    options.setUpGame = true;
    options.echo = LogLevel::Error;
    return options;
  }

  AdController& Ads() { return *AdController::Instance; }
  LocalAdMediation& Mediation() { return GetEngine().Services().LocalMediation(); }
  const AdScreen& Screen() { return Mediation().Screen(); }
  RecordingAnalyticsSink& Events() { return *sink_; }

  // Events of one service's operation.
  int Count(const std::string& service, const std::string& operation) {
    return static_cast<int>(Events().Lines(service, operation).size());
  }
  int Zavo(const std::string& operation) { return Count("ZavoAnalytics", operation); }

  // Asks for placement `placement` as a reward pop-up does.
  void AskForReward(int placement) {
    AdController::idNew = placement;
    Ads().ShowRewardedVideo();
    Driver().StepFrames(1);
  }
  // Presses the ad card's close button as a player would.
  ClickResult PressClose() {
    const ClickResult result = Driver().Click("/AdScreens/FullScreen/Card/Close");
    Driver().StepFrames(1);
    return result;
  }
  ClickResult Press(const std::string& questionButton) {
    const ClickResult result =
        Driver().Click("/AdScreens/FullScreen/Question/Box/" + questionButton);
    Driver().StepFrames(1);
    return result;
  }
  // Lets the video on screen play to its end, then closes it.
  void WatchToTheEnd() {
    Driver().StepUntil([&] { return Screen().rewardEarned; }, 30);
    PressClose();
  }

  // Builds level scene `index` over the persistent objects the splash brought.
  void OpenLevel(int index) {
    GetEngine().LoadScene(index);
    Driver().StepFrames(2);
  }

 private:
  RecordingAnalyticsSink* sink_ = nullptr;
};

}  // namespace fenomen::test
