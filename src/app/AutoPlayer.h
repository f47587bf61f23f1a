#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Random.h"

namespace fenomen {

class Button;
class HeadlessDriver;
class ViewObject;

// What autoplay does with a rewarded offer in its way: watch the video to
// its end, close it early, or play on a mediation service that never fills.
enum class AdsPolicy { Watch, Skip, None };

struct AutoplayOptions {
  int levels = 1;          // level scenes to answer
  double rightRate = 1.0;  // chance of picking the right choice
  std::string nickname = "Autoplay";
  std::uint64_t seed = 1;         // for the player's own choices
  double stuckAfterSeconds = 60;  // game time without progress before giving up
  AdsPolicy ads = AdsPolicy::Watch;
};

struct AutoplaySummary {
  int levelsAnswered = 0;
  int rightAnswers = 0;
  int scene = -1;
  std::string sceneName;
  int levelNumber = 0;  // the number the level screen shows
  float followers = 0;
  int gold = 0;
  int events = 0;  // analytics events sent during the run
  double gameSeconds = 0;
  double wallMs = 0;
  bool stuck = false;
  std::string stuckReason;
  // Ads the run saw: interstitials and rewarded videos on screen, rewards paid.
  int interstitials = 0;
  int rewardedShown = 0;
  int rewardsGranted = 0;
};

// Plays the game headless the way a player would: through the intro and the
// nickname panel, then level after level by clicking the real choice buttons,
// closing whatever panel stands in the way.
class AutoPlayer {
 public:
  AutoPlayer(HeadlessDriver& driver, AutoplayOptions options);

  // Plays from the scene the driver is on until `levels` answers were given
  // and the last level has moved on (or nothing moves for too long).
  AutoplaySummary Run();

 private:
  bool Act();
  // The consent question and an ad on screen come first; false when there is none.
  bool HandleAds();
  bool PressOffer();
  bool AnswerLevel();
  bool PressForward();
  bool ClosePanel();
  bool Press(Button& button);
  bool Pressed(const Button& button) const;
  void FillSummary(AutoplaySummary& summary) const;

  HeadlessDriver& driver_;
  AutoplayOptions options_;
  Random random_;
  Ref<Object> answeredManager_;       // the level manager already answered
  std::vector<Ref<Object>> pressed_;  // buttons pressed in this scene
  int answered_ = 0;
  int right_ = 0;
  int eventsAtStart_ = 0;
};

}  // namespace fenomen
