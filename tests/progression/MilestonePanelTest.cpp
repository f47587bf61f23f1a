/*
 * Checks milestones, which unlock at follower thresholds and pay gold, a prop or a costume once
 * each. The fixture puts the followers in the store before the level starts and opens the panel by
 * clicking its entry, so pop-ups in the way are met as in play. A claim leaves a Mile key whose
 * presence, not its value, marks it as paid, and some tests set such keys themselves to skip
 * milestones. After doing so they open another level, so that the marker and the list start from
 * the new keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/GoldManager.h"
#include "house/HouseGame.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "progression/MileStoneManager.h"
#include "progression/MilestoneTable.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::HouseGame;

// A level with the given followers, its milestone panel opened from the
// level screen's 🏆 as a player does.
class MilestoneGame : public HouseGame {
 public:
  explicit MilestoneGame(float followers, int level = 5)
      : HouseGame(level, [followers](PrefStore& store) { keys::Follower.Set(store, followers); }) {}

  ViewObject& Entry() { return *Driver().Find("/Canvas/Progress/MileEntry"); }
  ViewObject* Marker() { return Entry().Child(1); }
  void OpenPanel() {
    // The level's own pop-ups close first, with the back key.
    for (int i = 0; i < 4 && Driver().Find("/Canvas/Panels") != nullptr; ++i) {
      // A click that a pop-up blocks is answered with the back key, at most four times. The
      // assertion at the end catches the case where the entry was not reached.
      if (GetEngine().GetInput().ClickObject(Entry()).Clicked()) break;
      GetEngine().GetInput().PressBack();
      Driver().StepFrames(2);
    }
    Driver().StepFrames(2);
    ASSERT_TRUE(Panel().ActiveInHierarchy());
  }
  ViewObject& Panel() { return *Driver().Find("/Canvas/Mile/Panel"); }
  ViewObject& Row(int n) {
    return *Driver().Find("/Canvas/Mile/Panel/List/Mile" + std::to_string(n));
  }
  ViewObject& ClaimButton(int n) { return *Row(n).Find("After/Claim"); }
  // Each row holds two looks, child 0 for locked and child 1 for reached, of which one is on.
  bool Reached(int n) { return Row(n).Child(1)->ActiveSelf() && !Row(n).Child(0)->ActiveSelf(); }
  // The button sits under the reached look, so ActiveInHierarchy is false on a locked row; after a
  // claim the button stays but is disabled.
  bool ClaimShown(int n) {
    const Button* b = ClaimButton(n).Get<Button>();
    return ClaimButton(n).ActiveInHierarchy() && b->Enabled();
  }
  bool Ticked(int n) { return Row(n).Find("After/Tick")->ActiveSelf(); }
};

TEST(MilestonePanelTest, ACountEqualToAThresholdReachesItAndOneBelowDoesNot) {
  // The thresholds come from the game's own assets, so a changed table needs no new numbers here.
  const MilestoneTable table = MilestoneTable::Load(FENOMEN_ASSETS_DIR);
  // Below 16,777,216 a stored float holds every whole count.
  for (const int n : {1, 7, 13}) {
    const float threshold = static_cast<float>(table.Threshold(n));
    {
      MilestoneGame game(threshold);
      game.OpenPanel();
      EXPECT_TRUE(game.Reached(n)) << n;
      EXPECT_TRUE(game.ClaimShown(n)) << n;
      EXPECT_FALSE(game.Reached(n + 1)) << n;
    }
    {
      MilestoneGame game(threshold - 1);
      game.OpenPanel();
      EXPECT_FALSE(game.Reached(n)) << n;
      EXPECT_FALSE(game.ClaimButton(n).ActiveInHierarchy()) << "covered by its locked look";
    }
  }
}

TEST(MilestonePanelTest, AClaimPaysOnceWhateverTapsPathsOrRelaunchesCome) {
  MilestoneGame game(20000);
  game.SetGold(0);
  game.OpenPanel();
  ViewObject& panel = game.Panel();
  ASSERT_TRUE(game.Click(game.ClaimButton(1)).Clicked());
  // A second tap, and both claim paths again in one frame.
  game.Click(game.ClaimButton(1));
  // The reward answers to its name with and without the class in front; both reach the same claim,
  // which must not pay again.
  game.GetEngine().CallOperation(panel, "MileStoneManager.Mile1Reward");
  game.GetEngine().CallOperation(panel, "Mile1Reward");
  game.Driver().StepFrames(1);

  EXPECT_EQ(game.Gold(), 100) << "paid at once into the balance";
  EXPECT_TRUE(keys::Mile(1).Has(game.Store()));
  EXPECT_FALSE(game.ClaimButton(1).Get<Button>()->Enabled());
  EXPECT_TRUE(game.Ticked(1));

  // A relaunch during the payout keeps the claim and its gold, and pays
  // nothing more.
  game.Launch(5);
  EXPECT_EQ(game.Gold(), 100);
  game.OpenPanel();
  EXPECT_TRUE(game.Ticked(1));
  EXPECT_FALSE(game.ClaimShown(1));
  game.GetEngine().CallOperation(game.Panel(), "Mile1Reward");
  game.Driver().StepSeconds(2);
  EXPECT_EQ(game.Gold(), 100);
}

TEST(MilestonePanelTest, TheGoldCounterShowsMilestoneOnesGoldOnlyAfterItsEffect) {
  MilestoneGame game(20000);
  game.SetGold(0);
  GoldManager::instance->UpdateGold();
  game.OpenPanel();
  // The effect is destroyed when it ends. A Ref then turns false, where a plain reference would
  // dangle.
  const Ref<ViewObject> effect(*game.Row(1).Find("After/GoldEffect"));
  const Text& counter = *game.GetEngine().FindWithTag("GoldText")->Get<Text>();
  const std::string before = counter.text;
  ASSERT_TRUE(game.Click(game.ClaimButton(1)).Clicked());
  EXPECT_TRUE(effect->ActiveSelf());
  EXPECT_EQ(GoldManager::instance->gold, 100);
  // The balance jumps to 100 at the claim, while the text follows between 1.6 and 2.0 seconds
  // later.
  game.Driver().StepSeconds(1.6);
  EXPECT_EQ(counter.text, before) << "not while the effect plays";
  game.Driver().StepSeconds(0.4);
  EXPECT_EQ(counter.text, "100");
  EXPECT_FALSE(effect) << "it plays once and is gone";
}

TEST(MilestonePanelTest, TheMarkerShowsWhileAReachedMilestoneWaitsAndHidesAfterTheLastClaim) {
  MilestoneGame game(60000);
  ASSERT_NE(game.Marker(), nullptr);
  EXPECT_TRUE(game.Marker()->ActiveSelf()) << "milestones 1 and 2 wait";
  game.OpenPanel();
  ASSERT_TRUE(game.Click(game.ClaimButton(1)).Clicked());
  EXPECT_TRUE(game.Marker()->ActiveSelf()) << "milestone 2 still waits";
  ASSERT_TRUE(game.Click(game.ClaimButton(2)).Clicked());
  EXPECT_FALSE(game.Marker()->ActiveSelf());
  // The next level starts with nothing to claim.
  game.OpenLevel(6);
  EXPECT_FALSE(game.Marker()->ActiveSelf());
}

TEST(MilestonePanelTest, APropMilestoneGivesItsPropThroughTheHouse) {
  MilestoneGame game(60000);
  game.OpenPanel();
  ASSERT_TRUE(game.Click(game.ClaimButton(2)).Clicked());
  EXPECT_TRUE(game.Owns("LivingRoom_Plant"));
  EXPECT_TRUE(game.Shown()) << "the house opens on it";
  EXPECT_TRUE(keys::Mile(2).Has(game.Store()));
  EXPECT_EQ(game.EventsWith("\"Mile2_Reward_Collected\""), 1);
}

TEST(MilestonePanelTest, TheCostumeMilestonePutsOnTheVampireAndKeepsTheOwnedCostumes) {
  MilestoneGame game(12000000, 5);
  for (int n = 1; n <= 11; ++n)
    keys::Mile(n).Set(game.Store(), 0.0f);
  // 2 means worn and 1 owned; putting on the vampire must lower the bunny from 2 to 1 and leave
  // the other at 1.
  keys::Bunny.Set(game.Store(), 2);
  keys::Cardy.Set(game.Store(), 1);
  game.OpenLevel(6);
  game.OpenPanel();
  // Gives the list time to slide to row 12, so the tap lands on a button at rest.
  game.Driver().StepSeconds(1);
  ASSERT_TRUE(game.Click(game.ClaimButton(12)).Clicked());
  EXPECT_EQ(keys::Vampir.Get(game.Store()), 2);
  EXPECT_EQ(keys::Bunny.Get(game.Store()), 1) << "the one worn before stays owned";
  EXPECT_EQ(keys::Cardy.Get(game.Store()), 1);
  EXPECT_TRUE(keys::Mile(12).Has(game.Store()));
  EXPECT_TRUE(game.Shown()) << "the house opens on her in it";
  EXPECT_EQ(game.EventsWith("\"Mile12_Reward_Collected\""), 1);
  // Claimed once: a second path pays nothing and changes nothing.
  keys::Vampir.Set(game.Store(), 1);
  game.GetEngine().CallOperation(game.Panel(), "Mile12Reward");
  game.Driver().StepFrames(2);
  EXPECT_EQ(keys::Vampir.Get(game.Store()), 1);
}

TEST(MilestonePanelTest, WithEveryMilestoneClaimedTheListStaysAndTheMarkerHides) {
  MilestoneGame game(30000000, 5);
  for (int n = 1; n <= MileStoneManager::kRows; ++n)
    keys::Mile(n).Set(game.Store(), 0.0f);
  game.OpenLevel(6);
  EXPECT_FALSE(game.Marker()->ActiveSelf());
  ViewObject& list = *game.Driver().Find("/Canvas/Mile/Panel/List");
  // Read before the panel opens: with no milestone left to claim there is no row to slide to, and
  // the list has to stay here.
  const float before = list.localPosition.y;
  game.OpenPanel();
  game.Driver().StepSeconds(1);
  EXPECT_EQ(list.localPosition.y, before);
  for (int n = 1; n <= MileStoneManager::kRows; ++n)
    EXPECT_TRUE(game.Ticked(n)) << n;
}

TEST(MilestonePanelTest, TheListSlidesToTheFirstMilestoneToClaim) {
  MilestoneGame game(2000000);
  // Keys 1 to 4 leave milestone 5 as the first to claim, so the list comes to rest at -495 and not
  // at the -772 it has when milestone 1 is waiting.
  for (int n = 1; n <= 4; ++n)
    keys::Mile(n).Set(game.Store(), 0.0f);
  game.OpenLevel(6);
  game.OpenPanel();
  game.Driver().StepSeconds(1);
  EXPECT_FLOAT_EQ(game.Driver().Find("/Canvas/Mile/Panel/List")->localPosition.y, -495);
}

TEST(MilestonePanelTest, TheListFollowsADragAndTheWheelWithinItsEnds) {
  MilestoneGame game(20000);
  game.OpenPanel();
  game.Driver().StepSeconds(1);
  ViewObject& list = *game.Driver().Find("/Canvas/Mile/Panel/List");
  ASSERT_FLOAT_EQ(list.localPosition.y, -772);
  Input& input = game.GetEngine().GetInput();
  // A drag that starts on a claim button scrolls and claims nothing.
  const Vec2 on = game.ClaimButton(1).WorldPosition();
  input.PointerDown(on);
  game.Driver().StepFrames(1);
  input.PointerMove({on.x, on.y + 400});
  game.Driver().StepFrames(1);
  // -772 + 400 = -372: the list moves one to one with the pointer. The frame after each input call
  // lets it be handled by itself.
  EXPECT_FLOAT_EQ(list.localPosition.y, -372);
  input.PointerUp({on.x, on.y + 400});
  game.Driver().StepFrames(1);
  EXPECT_FALSE(keys::Mile(1).Has(game.Store()));

  input.PointerDown({0, 0});
  game.Driver().StepFrames(1);
  // -372 + 3000 would be 2628, so the list stops at its end, 772.
  input.PointerMove({0, 3000});
  game.Driver().StepFrames(1);
  input.PointerUp({0, 3000});
  game.Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(list.localPosition.y, 772) << "the last rows, no further";
  // A wheel value of 2 takes off 400, 200 for each unit: 772 - 400 = 372, back towards the first
  // rows.
  input.Wheel(2);
  game.Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(list.localPosition.y, 372);
}

}  // namespace
}  // namespace fenomen
