/*
 * Exercises the house screen the way a player meets it: the home and mansion views, the idle
 * drift, the switches, the statue, the heroine's place, the collection badge, the tutorial and
 * pointer input. Tests act by clicks, pointer events or direct calls on HouseManager, then step
 * the driver so that tweens and delayed checks can run. The strip's x is shared by the drift, the
 * slide to the heroine and dragging, so tests that measure it first wait out the slide and stop
 * the drift.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/ZavoGDPR.h"
#include "house/HouseGame.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace fenomen {
namespace {

using test::HouseGame;

TEST(HouseScreenTest, TheLevelScreensHouseButtonOpensTheHouseWithItsEvent) {
  HouseGame game(4);
  game.Events().Clear();
  // The click goes to the button in the level's own canvas, so its wiring to the house is covered
  // along with the opening.
  ASSERT_TRUE(game.Driver().Click("/Canvas/GameUIHolder/HouseEntry").Clicked());
  EXPECT_TRUE(game.Shown());
  EXPECT_EQ(game.EventsWith("\"partOne\":\"GameUIRightPanel\",\"partTwo\":\"House_Opened\""), 1);
  game.Driver().StepSeconds(0.5);
  // The home view, with the heroine, sound switch and banner as stored.
  EXPECT_TRUE(game.House().homeScreen->ActiveSelf());
  EXPECT_TRUE(game.Named("DefaultWoman2")->ActiveSelf());
  EXPECT_FALSE(game.Named("DefaultWoman")->ActiveSelf());

  // "Decorate" turns it into the mansion view; "Play" goes back to the level.
  ASSERT_TRUE(game.Click(*game.InHouse("Screen/HomeScreen/Decorate")).Clicked());
  EXPECT_FALSE(game.House().homeScreen->ActiveSelf());
  EXPECT_TRUE(game.House().returnGame->ActiveSelf());
  EXPECT_EQ(game.EventsWith("\"Mansion_Entered\""), 2);
  EXPECT_EQ(game.EventsWith("\"Mansion_Entered_Level4\""), 2);
  ASSERT_TRUE(game.Click(*game.House().returnGame).Clicked());
  EXPECT_FALSE(game.Shown());
}

TEST(HouseScreenTest, TheIdleDriftRunsLegAfterLegOnlyInTheHomeView) {
  HouseGame game;
  game.OpenHouse();
  game.Driver().StepSeconds(4);  // the slide to the heroine is over
  HouseManager& house = game.House();
  // The running leg is stopped before the strip is moved by hand; otherwise it would go on writing
  // its own x over the 0 set next.
  house.TweenAnimPause();
  game.Strip().localPosition.x = 0;
  // True selects the rightward leg, which takes x down to -2420. The flag flips when a leg ends,
  // so it also tells which leg is running.
  house.tweenBool = true;
  house.TweenAnim();
  game.Driver().StepSeconds(10);
  EXPECT_NEAR(game.StripX(), -1210, 15) << "121 units a second";
  // 20 s to the left end, then 40 s to the right end.
  game.Driver().StepSeconds(9.7);
  // 19.7 s in, the first leg of 20 s is still running; at 20.2 s it has ended. The second leg is
  // bracketed alike, at 59.7 s and 60.3 s.
  EXPECT_TRUE(house.tweenBool);
  game.Driver().StepSeconds(0.5);
  EXPECT_FALSE(house.tweenBool);
  EXPECT_NEAR(game.StripX(), -2420, 60);
  game.Driver().StepSeconds(39.5);
  EXPECT_FALSE(house.tweenBool);
  game.Driver().StepSeconds(0.6);
  EXPECT_TRUE(house.tweenBool);
  // The next leg has already begun by the time of the reading, so x is a few dozen units off the
  // end; the tolerance allows for it.
  EXPECT_NEAR(game.StripX(), 2420, 75);
  game.Driver().StepSeconds(20);
  EXPECT_NEAR(game.StripX(), 0, 80) << "from 2420 the rightward leg takes 40 s";

  // The mansion view stops it where it is; a leg asked for there does nothing.
  house.MansionOpen();
  const float stopped = game.StripX();
  // False is the value a finished rightward leg would leave. It is also what TweenRight must not
  // change here, as the mansion view lets no leg start.
  house.tweenBool = false;
  house.TweenRight();
  game.Driver().StepSeconds(2);
  EXPECT_FLOAT_EQ(game.StripX(), stopped);
  EXPECT_FALSE(house.tweenBool);
}

TEST(HouseScreenTest, TheSoundSwitchShowsAndSetsTheStoredSwitch) {
  HouseGame game;
  keys::Music.Set(game.Store(), 1);
  game.OpenHouse();
  ViewObject* on = game.House().soundOn.Get();
  ViewObject* off = game.House().soundOff.Get();
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  ASSERT_TRUE(game.Click(*on).Clicked());
  EXPECT_EQ(keys::Music.Get(game.Store()), 0);
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_FALSE(on->ActiveSelf());
  ASSERT_TRUE(game.Click(*off).Clicked());
  EXPECT_EQ(keys::Music.Get(game.Store()), 1);
  EXPECT_TRUE(on->ActiveSelf());

  // A value outside 0 and 1 leaves the faces as they are.
  keys::Music.Set(game.Store(), 7);
  // SoundCheck acts on 0 and 1 alone, so with 7 stored the faces keep what the last click showed.
  game.House().SoundCheck();
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
}

TEST(HouseScreenTest, TheConsentButtonShowsWhereConsentMayApply) {
  HouseGame game;
  game.OpenHouse();
  using S = ZavoGDPR::UserStatus;
  // Just a definite "does not apply" hides the button; a status that is not set or not known
  // counts as one where consent may be needed.
  for (const auto& [status, shown] : {std::pair{S::NotSet, true},
                                      {S::Applies, true},
                                      {S::Unknown, true},
                                      {S::DoesNotApply, false}}) {
    ZavoGDPR::Initialize(status);
    game.House().CheckGDPROpen();
    EXPECT_EQ(game.House().gdprButton->ActiveSelf(), shown) << static_cast<int>(status);
  }
}

TEST(HouseScreenTest, TheStatueIsWonThenClaimed) {
  // The key holds 1 for a statue that is won and waits for its click, and 2 once it is claimed.
  // The value is stored before launch, so the house starts with it.
  HouseGame game(5, [](PrefStore& store) { keys::GirlStatue.Set(store, 1); });
  ASSERT_TRUE(house::ShowStatue(game.GetEngine()));
  ViewObject* statue = game.House().statueHolder.Get();
  EXPECT_TRUE(statue->ActiveSelf());
  EXPECT_EQ(statue->Get<Animator>()->CurrentState(), "StatueClick");
  game.Driver().StepSeconds(1.6);
  EXPECT_FLOAT_EQ(game.StripX(), 2230);

  ASSERT_TRUE(game.Click(*statue).Clicked());
  EXPECT_EQ(keys::GirlStatue.Get(game.Store()), 2);
  house::Close(game.GetEngine());
  game.OpenHouse();
  // The house is closed and opened again so that the idle state, the pin and the missing hand come
  // from the stored 2 and not from the click.
  EXPECT_EQ(statue->Get<Animator>()->CurrentState(), "StatueIdle");
  EXPECT_TRUE(game.House().statuePin->ActiveSelf());
  EXPECT_FALSE(game.House().statueHand->ActiveSelf());
}

TEST(HouseScreenTest, WhereTheHeroineStandsDecidesWhereTheStripSlides) {
  HouseGame game;
  HouseManager& house = game.House();
  ViewObject* skin = game.GetEngine().CreateObject("Skin");
  skin->localPosition.x = 1600;
  ASSERT_TRUE(game.GetEngine().CallOperation(house.GetObject(), "HouseManager.WomanPosCamera",
                                             Ref<ViewObject>(skin)));
  // A local x of 1600 lies in the stretch that scrolls to -430. At 2100 there is no stretch, and
  // the last position is kept instead of being reset.
  EXPECT_EQ(house.womanPos, -430);
  skin->localPosition.x = 2100;
  house.WomanPosCamera(skin);
  EXPECT_EQ(house.womanPos, -430) << "between the stretches it stays";

  // The default look stands at 300 of her holder: the slide ends at 720.
  game.OpenHouse();
  game.Driver().StepSeconds(1.5);
  EXPECT_NEAR(game.StripX(), 720, 1);
}

TEST(HouseScreenTest, TheNextLevelButtonsCountGoesUpAndSceneTwoLoads) {
  HouseGame game(5, [](PrefStore& store) { keys::LevelNumber.Set(store, 14); });
  game.House().NextLevel();
  game.Driver().StepFrames(2);
  EXPECT_EQ(keys::LevelNumber.Get(game.Store()), 15);
  // Going to the next level also sets Hands to 2, besides raising the level number from 14 to 15
  // and loading scene 2.
  EXPECT_EQ(keys::Hands.Get(game.Store()), 2);
  EXPECT_EQ(game.GetEngine().ActiveSceneIndex(), 2);
}

TEST(HouseScreenTest, TheCollectionBadgeShowsFourSecondsInOutsideTheSplashAndTheIntro) {
  auto owned = [](PrefStore& store) { keys::CollectionShoe.Set(store, 1); };
  {
    // Left in the splash, the launch goes to the story intro before 4 s.
    HouseGame game(0, owned);
    game.Driver().StepSeconds(4.5);
    ASSERT_EQ(game.GetEngine().ActiveSceneName(), "BurgerIntro");
    EXPECT_FALSE(game.House().timedRewardRvFree->ActiveSelf());
    EXPECT_FALSE(game.Driver().LogContains("CollectionCheck1")) << "not even checked";
  }
  {
    HouseGame game(5, owned);
    game.Driver().StepSeconds(4.5);
    EXPECT_TRUE(game.House().timedRewardRvFree->ActiveSelf());
    EXPECT_TRUE(game.House().collectionButtonRvFree->ActiveSelf());
  }
  {
    HouseGame game(5);
    game.Driver().StepSeconds(4.5);
    EXPECT_FALSE(game.House().timedRewardRvFree->ActiveSelf()) << "nothing owned";
    EXPECT_TRUE(game.Driver().LogContains("CollectionCheck1"));
    // The first log line shows that the delayed check ran, and the absence of the second that it
    // stopped because no collection item is owned.
    EXPECT_FALSE(game.Driver().LogContains("CollectionCheck2"));
  }
}

TEST(HouseScreenTest, TheTutorialOpensTheMansionAndGoesOnToLevelThree) {
  HouseGame game(0);
  game.GetEngine().LoadScene("TutorialHouse");
  game.Driver().StepFrames(2);
  ViewObject* canvas = game.Driver().Find("/TutorialCanvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(game.GetEngine().CallOperation(*canvas, "TutorialCanvas.OpenHouse"));
  game.Driver().StepFrames(2);
  EXPECT_EQ(game.GetEngine().ActiveSceneIndex(), 3);
  EXPECT_TRUE(game.Shown());
  EXPECT_FALSE(game.House().homeScreen->ActiveSelf());
  game.Driver().StepSeconds(1);
  // The list is dealt after the mansion opens, so it is read a second later; it then holds seven
  // props.
  EXPECT_EQ(game.House().propList.size(), 7u);
}

TEST(HouseScreenTest, DraggingScrollsTheStripAndPausesTheDriftForASecond) {
  HouseGame game;
  game.OpenHouse();
  game.Driver().StepSeconds(4);
  HouseManager& house = game.House();
  house.TweenAnimPause();
  game.Strip().localPosition.x = 0;
  house.TweenAnim();
  game.Driver().StepFrames(1);
  ASSERT_TRUE(house.tween.IsActive());

  Input& input = game.GetEngine().GetInput();
  const float at = game.StripX();
  input.PointerDown({0, 100});
  // A frame is stepped after the press and after the move, so that the strip sees them as separate
  // events and can take the 300 units between them as the drag.
  game.Driver().StepFrames(1);
  input.PointerMove({-300, 100});
  game.Driver().StepFrames(1);
  EXPECT_NEAR(game.StripX(), at - 300, 0.5);
  EXPECT_FALSE(house.tween.IsActive()) << "the drift stops under her finger";
  input.PointerUp({-300, 100});
  game.Driver().StepSeconds(0.9);
  // The second is counted from the release: nothing runs at 0.9 s, and at 1.1 s a leg is running
  // again.
  EXPECT_FALSE(house.tween.IsActive() || house.tween2.IsActive());
  game.Driver().StepSeconds(0.2);
  EXPECT_TRUE(house.tween.IsActive()) << "and goes on a second after";

  // The wheel scrolls by notches, within the strip's ends.
  house.TweenAnimPause();
  game.Strip().localPosition.x = 2300;
  input.Wheel(2);
  game.Driver().StepFrames(1);
  // A notch is worth 160 units. From 2300 two of them would reach 2620, so the strip is held at
  // its end of 2420; one notch back gives 2420 - 160 = 2260.
  EXPECT_FLOAT_EQ(game.StripX(), 2420);
  input.Wheel(-1);
  game.Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(game.StripX(), 2260);
}

TEST(HouseScreenTest, APressThatDragsTapsNothing) {
  HouseGame game;
  game.SetGold(1000);
  game.OpenMansion();
  HouseManager& house = game.House();
  // A length of 0 makes the pin ready after a single tick, which saves waiting out a real
  // countdown.
  ASSERT_TRUE(game.GetEngine().CallOperation(house.GetObject(), "HouseManager.TimerPinGold", 0));
  game.Driver().StepSeconds(1.1);
  ViewObject* collect = house.PinButton(1);
  ASSERT_TRUE(house.PinReady(1));
  Input& input = game.GetEngine().GetInput();
  const Vec2 p = collect->WorldPosition();
  input.PointerDown(p);
  game.Driver().StepFrames(1);
  input.PointerMove({p.x + 200, p.y});
  game.Driver().StepFrames(1);
  input.PointerUp({p.x + 200, p.y});
  game.Driver().StepFrames(1);
  // The pin would have stopped being ready at once if the release had counted as a click.
  EXPECT_TRUE(house.PinReady(1)) << "the drag did not collect";

  // Pressing a buy button in the bottom panel and sliding does not scroll.
  const float x = game.StripX();
  // The press starts on the panel and not on the strip, and where a press starts decides whether
  // its movement scrolls.
  const Vec2 b = game.BuyButton("LivingRoom_Bookshelf").WorldPosition();
  input.PointerDown(b);
  game.Driver().StepFrames(1);
  input.PointerMove({b.x + 400, b.y});
  game.Driver().StepFrames(1);
  input.PointerUp({b.x + 400, b.y});
  game.Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(game.StripX(), x);
}

}  // namespace
}  // namespace fenomen
