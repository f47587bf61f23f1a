/*
 * Plays the timed gold rewards and two panel offers inside whole house levels. The number given to
 * HouseGame picks the level, then a test steps simulated seconds, taps or clicks, and compares
 * gold, logged events, stored keys and visible objects. Tests that check a payment set the gold to
 * zero beforehand, so the balance they read is the payment itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/GoldManager.h"
#include "economy/GoldRush.h"
#include "economy/RewardBalloon.h"
#include "economy/TimerPinGold.h"
#include "house/HouseGame.h"
#include "house/HouseManager.h"
#include "house/HouseScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/FixedClock.h"
#include "platform/core/Haptics.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "services/VibrationManager.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::HouseGame;

// Counts pulses of any kind, which lets the shower test count coins without looking at them.
struct CountingHaptics : Haptics {
  int pulses = 0;
  void Pulse(HapticPulse) override { ++pulses; }
};

TEST(TimedGoldTest, A125SecondPinShowsTwoMinutesFiveEmptyAndLightsAt126Seconds) {
  HouseGame game(5);
  TimerPinGold& pin = *TimerPinGold::instance;
  pin.duration = 125;
  pin.Being(125);
  game.Driver().StepFrames(1);
  // 125 s is 2 * 60 + 5.
  EXPECT_EQ(pin.pinBodyText->text, "02:05");
  EXPECT_FLOAT_EQ(pin.pinBodyFill->fillAmount, 0);
  // A clock set back by a day changes nothing: the pin counts game time.
  game.Driver().Clock().SetUnixSeconds(game.Driver().Clock().UnixSeconds() - 24 * 3600);
  // At 125.8 s the text and the fill have already reached their ends, yet the button must stay
  // dark; the 0.4 s below carries the time past 126.
  game.Driver().StepSeconds(125.8);
  EXPECT_EQ(pin.pinBodyText->text, "00:00");
  EXPECT_FLOAT_EQ(pin.pinBodyFill->fillAmount, 1);
  EXPECT_FALSE(pin.goldButton->ActiveSelf());
  game.Driver().StepSeconds(0.4);
  EXPECT_TRUE(pin.goldButton->ActiveSelf());
  EXPECT_GE(pin.remainingDuration, -1) << "never counts below the end";

  // Two taps pay 10 once, and the count starts again.
  game.SetGold(0);
  // No frame runs between the two taps, so the second must be turned away by state that the first
  // one changed at once.
  pin.TimerGoldButton();
  pin.TimerGoldButton();
  game.Driver().StepSeconds(3);
  EXPECT_EQ(game.Gold(), 10);
  EXPECT_FALSE(pin.goldButton->ActiveSelf());
  // Only the minutes are compared, since the exact second three seconds into the new count is not
  // the point here.
  EXPECT_EQ(pin.pinBodyText->text.substr(0, 2), "02");
}

class BalloonGame : public HouseGame {
 public:
  BalloonGame() : HouseGame(17) {
    SetGold(0);
    // The fame ranking opens over this level first.
    GetEngine().GetInput().PressBack();
    // Gives the back press time to close the ranking before a test taps the card.
    Driver().StepFrames(2);
  }
  RewardBalloon& Balloon() { return *RewardBalloon::instance; }
  ViewObject& Card() { return *Driver().Find("/Canvas/Panels/RewardBalloon/Balloon/Card"); }
  // Names the object that swallowed the click, which tells a covered card from one that does not
  // react. The failure is recorded without stopping the test, and the result still says whether
  // the tap landed.
  bool Tap() {
    const ClickResult result = Click(Card());
    if (result.blocker) ADD_FAILURE() << "blocked by " << result.blocker->Path();
    return result.Clicked();
  }
};

TEST(TimedGoldTest, ABalloonTappedBeforeItsCountPays500) {
  BalloonGame game;
  ASSERT_TRUE(game.Card().ActiveInHierarchy()) << "level 17 flies it";
  game.Driver().StepSeconds(2);
  ASSERT_TRUE(game.Tap());
  EXPECT_EQ(game.Balloon().goldCountClick, 500);
  game.Driver().StepSeconds(6);
  EXPECT_EQ(game.Gold(), 500);
  EXPECT_FALSE(game.Card().ActiveInHierarchy()) << "it flies off once paid";
}

TEST(TimedGoldTest, ABalloonTappedAfterItsCountPays200AndOnlyOnce) {
  BalloonGame game;
  // Ten seconds in all. The count falls from 500 to 200, which is 300 steps of 0.02 s, or 6 s of
  // the wait.
  game.Driver().StepSeconds(3.5 + 300 * 0.02 + 0.5);
  EXPECT_EQ(game.Balloon().goldCount, 200);
  EXPECT_EQ(game.Balloon().goldText->text, "200");
  ASSERT_TRUE(game.Tap());
  game.Driver().StepSeconds(6);
  // Runs the completion a second time by hand, after the tap has been paid; the balance must stay
  // at 200.
  game.Balloon().RewardBallonCompleted();
  game.Driver().StepSeconds(3);
  EXPECT_EQ(game.Gold(), 200);
}

TEST(TimedGoldTest, AShowerWithOneChildShowsNoCoins) {
  HouseGame game(5);
  CountingHaptics haptics;
  game.GetEngine().Services().SetHaptics(&haptics);
  // One child must give 0 pulses and four must give 3, so the first child is not counted as a
  // coin.
  for (const int children : {1, 4}) {
    ViewObject* shower = game.GetEngine().CreateObject("Shower");
    // Held inactive until the children, the component and its target are in place, so the shower
    // starts with its setup complete.
    shower->SetActive(false);
    for (int i = 0; i < children; ++i)
      game.GetEngine().CreateObject("Coin")->SetParent(shower);
    GoldRush* rush = shower->Add<GoldRush>();
    rush->target = Ref<ViewObject>(*shower);
    shower->SetActive(true);
    game.Driver().StepSeconds(3);
    EXPECT_EQ(haptics.pulses, children - 1) << children << " children";
    haptics.pulses = 0;
  }
  // The game is declared before the haptics and so outlives it; the services must drop the pointer
  // before the local counter is destroyed.
  game.GetEngine().Services().SetHaptics(nullptr);
}

TEST(TimedGoldTest, TheFollowerOfferClaimInScene12SaysItsLevel) {
  HouseGame game(12);
  ViewObject& offer = *game.Driver().Find("/Canvas/Panels/FollowerOffer100K/FollowerOffer");
  offer.SetActive(true);
  game.Driver().StepFrames(2);
  // Drops the events logged while the level and the offer opened, so the counts below cover the
  // click alone.
  game.Events().Clear();
  ASSERT_TRUE(game.Click(*offer.Find("Card/Watch")).Clicked());
  EXPECT_EQ(game.EventsWith("\"PopUp50K\""), 1);
  EXPECT_EQ(game.EventsWith("\"Level_12_Claim_Clicked\""), 1);
}

TEST(TimedGoldTest, TheMysteryBoxStoresTheStatueAndOpensTheHouseOnIt) {
  HouseGame game(5);
  ViewObject& panel = *game.Driver().Find("/Canvas/Panels/MystryBoxHolder/MysteryBoxPanel");
  panel.SetActive(true);
  game.Driver().StepFrames(2);
  ASSERT_TRUE(game.Click(*panel.Find("Card/Watch")).Clicked());
  EXPECT_EQ(keys::GirlStatue.Get(game.Store()), 1);
  EXPECT_TRUE(game.Shown());
  EXPECT_FALSE(game.House().homeScreen->ActiveInHierarchy()) << "the mansion view";
  EXPECT_FALSE(panel.ActiveSelf()) << "the box is taken";
}

}  // namespace
}  // namespace fenomen
