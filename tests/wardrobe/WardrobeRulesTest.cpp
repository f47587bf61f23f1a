/*
 * Costume states, pose sets and outfit progress are checked here as plain rules, with no engine or
 * scene. The costume state tests use a PrefStore in a temporary folder, where a costume is 0 when
 * not owned, 1 when owned and 2 when worn; wearing another lowers the previous one to 1. The
 * remaining tests work on the costume table and on plain values, such as flags for the slots won,
 * follower counts and the number of a showing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Random.h"
#include "state/Keys.h"
#include "support/TempDir.h"
#include "wardrobe/CostumeStates.h"
#include "wardrobe/CostumeTable.h"
#include "wardrobe/OutfitRules.h"
#include "wardrobe/PoseRules.h"

namespace fenomen::wardrobe {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class CostumeStatesTest : public ::testing::Test {
 protected:
  CostumeStatesTest() : store_(dir_.Path(), log_) {}
  // The name must be in the table, since the result is dereferenced at once.
  const Costume& C(const char* name) { return *FindCostume(name); }
  std::vector<int> States() {
    std::vector<int> states;
    for (const Costume& c : Costumes())
      states.push_back(StateOf(store_, c));
    return states;
  }

  // Members are built in this order and destroyed in reverse, so the store has its folder and log
  // for its whole life.
  test::TempDir dir_;
  Log log_;
  PrefStore store_;
};

TEST_F(CostumeStatesTest, AFreshGameOwnsNoCostumeAndWearsNone) {
  EXPECT_THAT(States(), ElementsAreArray(std::vector<int>(kCostumes, 0)));
  EXPECT_EQ(Worn(store_), nullptr);
  EXPECT_EQ(OwnedCount(store_), 0);
}

// Bunny goes to 2 and drops to 1 when Cardy is unlocked, while Goat, set to 1 directly, is left
// alone. The count of three includes the costume worn.
TEST_F(CostumeStatesTest, UnlockingWearsTheNewOneAndKeepsTheOldOneOwned) {
  Unlock(store_, C("Bunny"));
  keys::Goat.Set(store_, 1);
  Unlock(store_, C("Cardy"));
  // Bunny Military Uniform Cardy Goat Cream Vampir Meat Harley Pumpkin Gypsy Lgbt Brusko
  EXPECT_THAT(States(), ElementsAre(1, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(Worn(store_), &C("Cardy"));
  EXPECT_EQ(OwnedCount(store_), 3);
  // Its outfit slot is won with it; Bunny has none.
  for (int slot = 0; slot < kSlots; ++slot)
    EXPECT_EQ(keys::clothes(slot).Get(store_), slot == 4 ? 1 : 0) << slot;
}

// PutOn does not require ownership: Vampir goes from 0 to 2. Bunny falls from 2 to 1 and Harley's
// 7 becomes 1, while costumes at 0 stay there.
TEST_F(CostumeStatesTest, PuttingOnMovesTheOneWornAndStoresOwnedOnesAsOwned) {
  keys::Bunny.Set(store_, 2);
  keys::Harley.Set(store_, 7);  // an edited save: owned in some way
  PutOn(store_, C("Vampir"));
  EXPECT_THAT(States(), ElementsAre(1, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0));
  // Again on the one worn: the same states.
  PutOn(store_, C("Vampir"));
  EXPECT_THAT(States(), ElementsAre(1, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0));
  EXPECT_EQ(keys::clothes(0).Get(store_), 0) << "putting on wins no slot";
}

TEST_F(CostumeStatesTest, OfTwoWornInAnEditedSaveTheLastInTableOrderIsWorn) {
  keys::Military.Set(store_, 2);
  keys::Brusko.Set(store_, 2);
  EXPECT_EQ(Worn(store_), &C("Brusko"));
}

TEST(CostumeTableTest, EverySlotHasOneCostumeAndEveryCabinetCostumeAPlacement) {
  std::set<int> placements;
  for (int slot = 0; slot < kSlots; ++slot) {
    const Costume* c = CostumeOfSlot(slot);
    ASSERT_NE(c, nullptr) << slot;
    EXPECT_EQ(c->slot, slot);
  }
  for (const Costume& c : Costumes()) {
    // Comparing addresses means the lookup must return the table's own entry, not a copy.
    EXPECT_EQ(CostumeOfKey(*c.key), &c);
    EXPECT_EQ(c.key->Name(), c.name);
    if (c.placement != 0) {
      // A placement of 0 means none; insert reports false for a number already taken.
      EXPECT_TRUE(placements.insert(c.placement).second) << c.name;
    }
  }
  EXPECT_EQ(placements.size(), 12u) << "all but Vampir";
  EXPECT_EQ(CostumeOfSlot(0)->name, std::string("Meat"));
  EXPECT_EQ(CostumeOfSlot(7), nullptr);
}

TEST(PoseRulesTest, HerPosesGrowWithHerFollowersHarleysInHerOwnSteps) {
  struct Case {
    bool harley;
    float followers;
    std::vector<int> poses;
  };
  // The limits are exclusive: 100000 followers add nothing, 100001 add pose 1. A float holds whole
  // numbers exactly up to 16777216, so 5000000 and 5000001 stay apart. Order matters in the
  // comparison.
  const std::vector<Case> cases = {
      {false, 0, {3, 5}},
      {false, 100000, {3, 5}},
      {false, 100001, {3, 5, 1}},
      {false, 750000, {3, 5, 1, 2}},
      {false, 2500000, {3, 5, 1, 2, 7, 8, 4, 9}},
      {false, 2500001, {3, 5, 1, 2, 7, 8, 4, 9, 10}},
      {false, 5000000, {3, 5, 1, 2, 7, 8, 4, 9, 10, 11}},
      {false, 5000001, {3, 5, 1, 2, 7, 8, 4, 9, 10, 11, 6}},
      {true, 100000, {3, 5}},
      {true, 600000, {3, 5, 1, 2}},
      {true, 1500001, {3, 5, 1, 2, 4}},
      {true, 90000000, {3, 5, 1, 2, 4, 6}},
  };
  for (const Case& c : cases) {
    const auto set = PoseSet(c.harley, c.followers);
    EXPECT_THAT(std::vector<int>(set.begin(), set.end()), ElementsAreArray(c.poses))
        << c.harley << " " << c.followers;
  }
  // Every pose of a set is drawn, and nothing else.
  Random random(7);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i)
    drawn.insert(DrawPose(true, 600000, random));
  // std::set sorts, so the pose set 3, 5, 1, 2 reads 1, 2, 3, 5.
  EXPECT_THAT(drawn, ElementsAre(1, 2, 3, 5));
}

// Lists the slots still to win; an empty list means all are won.
SlotsWon WonBut(std::initializer_list<int> open) {
  SlotsWon won;
  won.fill(true);
  for (const int slot : open)
    won[static_cast<std::size_t>(slot)] = false;
  return won;
}

TEST(OutfitRulesTest, TheNextSlotIsTheFirstNotWonAfterTheOneShownWrappingAround) {
  struct Case {
    int number;
    SlotsWon won;
    std::optional<int> next;
  };
  const SlotsWon none{};
  // From 5 with only 2 open, the search passes 6, 0 and 1 first. The starting slot comes last, so
  // 3 can lead back to 3.
  const std::vector<Case> cases = {
      {0, none, 1},  {5, WonBut({2}), 2}, {5, WonBut({2, 6}), 6},        {6, none, 0},
      {-1, none, 0}, {3, WonBut({3}), 3}, {2, WonBut({}), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextSlot(c.number, c.won), c.next) << c.number;
}

TEST(OutfitRulesTest, TheStartShowsTheStoredSlotOnlyWhileItIsNotWon) {
  const SlotsWon none{};
  EXPECT_EQ(StartSlot(std::nullopt, none), 0);
  EXPECT_EQ(StartSlot(4, none), 4);
  EXPECT_EQ(StartSlot(4, WonBut({0, 1, 2, 3, 5, 6})), std::nullopt);
  // An absent stored slot counts as 0. Slot 0 is won here, so nothing is shown even though slot 1
  // is open.
  EXPECT_EQ(StartSlot(std::nullopt, WonBut({1})), std::nullopt);
  EXPECT_EQ(StartSlot(7, none), std::nullopt);
  EXPECT_EQ(StartSlot(-1, none), std::nullopt);
}

// The slot's showing as it runs: steps of 0.01 while below the target.
struct Showing {
  int steps = 0;
  std::string text;
};
Showing Show(int counter) {
  Showing s;
  const float target = ProgressTarget(0.15f, counter);
  float progress = 0;
  // Set before the loop, so a target of zero or less still leaves "%0".
  s.text = ProgressText(progress);
  // Fifteen float steps of 0.01 end just below 0.15, so a sixteenth is taken and the text ends at
  // "%16".
  while (progress < target) {
    progress += kProgressStep;
    ++s.steps;
    s.text = ProgressText(progress);
  }
  return s;
}

TEST(OutfitRulesTest, ShowingsGrowByFifteenPercentTheFirstInSixteenStepsTheSeventhPastFull) {
  EXPECT_EQ(Show(1).steps, 16);
  EXPECT_EQ(Show(1).text, "%16");
  // Each later one overshoots the same way.
  EXPECT_EQ(Show(2).text, "%31");
  EXPECT_EQ(Show(6).text, "%91");
  // The seventh is past full.
  EXPECT_EQ(Show(7).text, "%100");
  EXPECT_EQ(Show(0).steps, 0);
  EXPECT_EQ(Show(-1).steps, 0);
  EXPECT_EQ(Show(0).text, "%0");
}

}  // namespace
}  // namespace fenomen::wardrobe
