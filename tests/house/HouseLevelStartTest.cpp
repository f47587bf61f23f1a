/*
 * Drives level starts through HouseGame and checks when the house opens, closes or takes unlock
 * steps. A test seeds the store or the follower count, opens a level, reads the keys and the shown
 * state at once, and steps the driver before it reads the strip, which needs time to settle. The
 * stored HouseLock count links one start to the next: steps already counted there do not run
 * again.
 */
#include <gtest/gtest.h>

#include <string>

#include "house/HouseGame.h"
#include "level/FenomenManager.h"

namespace fenomen {
namespace {

using test::HouseGame;

// Looks markers up by index, first the room and then the child inside it, so a reordered strip
// breaks these numbers. A missing marker counts as not shown.
bool MarkerShown(HouseGame& game, int room, int child) {
  ViewObject* marker = game.Strip().Child(0)->Child(room)->Child(child);
  return marker != nullptr && marker->ActiveSelf();
}

TEST(HouseLevelStartTest, PassedThresholdsAllRunInOneStartAndEndOnTheLast) {
  HouseGame game;
  game.SetFollowers(1200000);
  game.Events().Clear();
  game.OpenLevel(6);
  // With no count stored, 1,200,000 followers reach the steps for rooms 2, 3, 8 and 10, so the
  // stored count ends at 4.
  EXPECT_EQ(keys::HouseLock.Get(game.Store()), 4);
  EXPECT_TRUE(game.Shown());
  EXPECT_FALSE(game.House().homeScreen->ActiveSelf()) << "the mansion view";
  EXPECT_FALSE(Follower::instance->PanelShown());
  EXPECT_FALSE(FenomenManager::instance->tweenSkinCheckBool);
  game.Driver().StepSeconds(0.5);
  EXPECT_FLOAT_EQ(game.StripX(), -1330);
  // Four steps give eight events under each name, two for a step.
  EXPECT_EQ(game.EventsWith("\"Room_Unlocked\""), 8);
  EXPECT_EQ(game.EventsWith("\"Room_Unlocked_Follower_100K\""), 8);
  for (const auto& [room, child] : {std::pair{2, 4}, {3, 3}, {8, 4}, {10, 4}})
    EXPECT_TRUE(MarkerShown(game, room, child)) << room;
  // Room 5 belongs to the fifth step, which 1,200,000 followers do not reach.
  EXPECT_FALSE(MarkerShown(game, 5, 6));

  // The markers play their burst once and it goes.
  game.Driver().StepSeconds(3);
  EXPECT_EQ(game.Strip().Child(0)->Child(2)->Child(4)->FindChild("Burst"), nullptr);

  // The next level start has nothing left below the count.
  game.Events().Clear();
  game.OpenLevel(7);
  EXPECT_EQ(keys::HouseLock.Get(game.Store()), 4);
  EXPECT_EQ(game.EventsWith("Room_Unlocked"), 0);
}

TEST(HouseLevelStartTest, TheThresholdIsAtLeastNotAbove) {
  struct Case {
    float followers;
    bool runs;
  };
  for (const Case c : {Case{99999, false}, Case{100000, true}}) {
    HouseGame game;
    game.SetFollowers(c.followers);
    game.OpenLevel(6);
    // Has, not Get, tells a key that was never written from one that holds a default.
    EXPECT_EQ(keys::HouseLock.Has(game.Store()), c.runs) << c.followers;
    EXPECT_EQ(game.Shown(), c.runs) << c.followers;
    if (c.runs) {
      game.Driver().StepSeconds(0.2);
      EXPECT_FLOAT_EQ(game.StripX(), 650);
      EXPECT_EQ(keys::HouseLock.Get(game.Store()), 1);
    }
  }
}

TEST(HouseLevelStartTest, ALaunchThatResumedALevelOpensTheHouseOnce) {
  HouseGame game(6, [](PrefStore& store) { keys::CameFromSplash.Set(store, 1); });
  EXPECT_TRUE(game.Shown());
  // The start uses the flag up, so the level opened after the close finds 0 and leaves the house
  // shut.
  EXPECT_EQ(keys::CameFromSplash.Get(game.Store()), 0);
  house::Close(game.GetEngine());
  game.OpenLevel(7);
  EXPECT_FALSE(game.Shown());
}

TEST(HouseLevelStartTest, TheHammerAndThe21stLevelOpenTheMansionOnTheirPlace) {
  struct Case {
    int level;
    float stripX;
    bool hammer;
  };
  for (const Case c : {Case{32, 0, true}, Case{21, -1025, false}}) {
    HouseGame game(c.level);
    EXPECT_TRUE(game.Shown()) << c.level;
    EXPECT_FALSE(game.House().homeScreen->ActiveSelf()) << c.level;
    EXPECT_EQ(game.Named("ThorHammer")->ActiveSelf(), c.hammer) << c.level;
    game.Driver().StepSeconds(3);
    EXPECT_FLOAT_EQ(game.StripX(), c.stripX) << "no slide to the heroine takes the place";
  }
}

TEST(HouseLevelStartTest, Level20StopsTheDriftAndClosesTheHouse) {
  HouseGame game(19);
  game.OpenHouse();
  game.House().TweenAnim();
  game.Driver().StepFrames(1);
  // The drift alternates between two tweens, and either may hold the running leg, so one active
  // tween is enough here but both must be stopped below.
  ASSERT_TRUE(game.House().tween.IsActive() || game.House().tween2.IsActive());
  game.OpenLevel(20);
  EXPECT_FALSE(game.Shown());
  EXPECT_FALSE(game.House().tween.IsActive());
  EXPECT_FALSE(game.House().tween2.IsActive());
}

}  // namespace
}  // namespace fenomen
