#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/PlayerProfile.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

namespace fenomen {

class Button;
class HeadlessDriver;
class ViewObject;

struct AutoplayOptions {
  int levels = 1;          // level scenes to answer
  double rightRate = 1.0;  // chance of picking the right choice
  // What she does when a feature asks her (the steps for ads, the house and
  // offers read these as they land).
  AdsPolicy ads = AdsPolicy::Watch;
  HousePolicy house = HousePolicy::BuyAtOnce;
  bool takesOffers = true;
  std::string nickname = "Autoplay";
  std::uint64_t seed = 1;         // for the player's own choices
  double stuckAfterSeconds = 60;  // game time without progress before giving up

  // Plays as the profile says.
  void Use(const PlayerProfile& profile);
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
  // What the offers and the live streams came to: collection items owned,
  // live streams played through, sponsors whose deal she took.
  int collectionItems = 0;
  int liveLevels = 0;
  int sponsors = 0;
  // The house at the end: props owned and rooms open (the two open from the
  // start count).
  int propsOwned = 0;
  int roomsOpen = 0;
  // Follower milestones claimed (0 to 14) and reward balloons paid.
  int milestonesClaimed = 0;
  int balloons = 0;
  // Costumes owned or worn, and the worn one's name ("" while none is).
  int costumesOwned = 0;
  std::string costumeWorn;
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

  // Called once per answered level when the game has moved on from it (its
  // gain or loss played out), with the count of levels answered so far.
  void OnLevelDone(std::function<void(int)> observer) { onLevelDone_ = std::move(observer); }
  int RightAnswers() const { return right_; }
  int LiveLevels() const { return live_; }

 private:
  bool Act();
  // The consent question and an ad on screen come first; false when there is none.
  bool HandleAds();
  bool PressOffer();
  // A sponsor's deal: the video deal when she watches ads, else a free one.
  bool TakeSponsorDeal();
  // A level's collection bubble, then the video of the first item offered.
  bool TakeCollectionOffer();
  // A live stream's two questions, or its push of votes when she watches ads.
  bool PlayLive();
  // The house: on its screen she decorates (the first affordable dealt prop,
  // as her house policy allows), collects ready pins and goes back to the
  // level; at a level she goes in when she can afford something.
  bool HandleHouse();
  bool VisitHouse();
  bool BuyDealtProp();
  bool CollectPin();
  // A reached milestone: she opens the milestone panel (once a scene) and
  // claims what it shows.
  bool ClaimMilestones();
  // A button that asks for a rewarded video (the balloon, the multiplier),
  // when she watches ads.
  bool TapForVideo(std::string_view op);
  bool AnswerLevel();
  bool PressForward();
  bool ClosePanel();
  bool Press(Button& button);
  bool Pressed(const Button& button) const;
  // The topmost clickable button not pressed in this scene that calls `op`.
  Button* Topmost(std::string_view op) const;
  // Clicks the side of a question whose button calls `rightOp` when she
  // picks right; true when she picked right.
  bool Pick(ViewObject* first, ViewObject* second, std::string_view rightOp);
  void FillSummary(AutoplaySummary& summary) const;

  HeadlessDriver& driver_;
  AutoplayOptions options_;
  Random random_;
  Ref<Object> answeredManager_;       // the level manager already answered
  std::vector<Ref<Object>> pressed_;  // buttons pressed in this scene
  std::function<void(int)> onLevelDone_;
  int answered_ = 0;
  int reported_ = 0;  // answered levels told to onLevelDone_
  int right_ = 0;
  int live_ = 0;  // live streams decided
  int eventsAtStart_ = 0;
  bool houseVisited_ = false;      // went into the house from this scene
  bool milestonesOpened_ = false;  // opened the milestone panel in this scene
  double nextVideoTap_ = 0;        // a video button waits for its ad until then
  double houseBusyUntil_ = 0;      // the house animates until then (virtual seconds)
  std::vector<int> pinsTried_;     // pins she could not reach on this visit
};

}  // namespace fenomen
