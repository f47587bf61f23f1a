/*
 * Follows the list of buy buttons from its filling to its deal into three slots. Showing the house
 * fills propList from the open rooms, and the mansion view or ThrowButtonFunction deals it,
 * topping up a short list with Locked placeholders. The ad badge goes to the third button dealt,
 * whose handler ends up in the manager's name field. Purchases and room unlocks then change the
 * list, and the tests reopen the house to see the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "house/HouseGame.h"

namespace fenomen {
namespace {

using test::HouseGame;
using Names = std::vector<std::string>;

// Compares world positions, since the button and the slot marker are separate objects; less than
// one unit apart on both axes counts as landed.
bool AtSlot(HouseGame& game, const std::string& button, const char* slot) {
  const Vec2 a = game.BuyButton(button).WorldPosition();
  const Vec2 b = game.InHouse(std::string("Screen/Buttons/") + slot)->WorldPosition();
  return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1;
}

TEST(HouseDealTest, TheFirstShowingListsTheOpenRoomsInCatalogueOrder) {
  HouseGame game;
  game.OpenHouse();
  EXPECT_EQ(game.ListNames(),
            (Names{"LivingRoom_Bookshelf", "LivingRoom_ChairPuf", "LivingRoom_Fireplace",
                   "Garden_Pool", "Garden_BBQ", "Garden_Sunbath", "Garden_Swing"}));
  // These locks explain the list above: it has no entry from the purple room, the gym or the
  // garage.
  for (const char* lock : {"purpleRoomLock", "gymRoomLock", "garageLock"})
    EXPECT_TRUE(game.Named(lock)->ActiveSelf()) << lock;
  for (const char* bay : {"garageDoor1lock", "garageDoor2lock", "garageDoor3lock"})
    EXPECT_TRUE(game.Named(bay)->ActiveSelf()) << bay;
  // A second showing adds nothing twice.
  house::Close(game.GetEngine());
  game.OpenHouse();
  EXPECT_EQ(game.ListNames().size(), 7u);
}

TEST(HouseDealTest, SevenPropsPutTheBadgeOnTheThirdAndNameItOnceTheyLand) {
  HouseGame game;
  game.OpenHouse();
  game.House().MansionOpen();
  game.Driver().StepFrames(1);
  EXPECT_EQ(game.Badged(), Names{"LivingRoom_Fireplace"});
  EXPECT_EQ(game.House().name, "") << "named when the third button lands";
  // The buttons are still moving at this point, so the name is checked first and the slots only
  // after a further 0.3 s.
  game.Driver().StepSeconds(0.65);
  EXPECT_EQ(game.House().name, "LivingRoom_Fireplace");
  game.Driver().StepSeconds(0.3);
  EXPECT_TRUE(AtSlot(game, "LivingRoom_Bookshelf", "Pos1"));
  EXPECT_TRUE(AtSlot(game, "LivingRoom_ChairPuf", "Pos2"));
  EXPECT_TRUE(AtSlot(game, "LivingRoom_Fireplace", "Pos3"));

  // Buying the first: the badge stays with its button, now second, and no
  // other badge is made.
  game.SetGold(1000);
  ASSERT_TRUE(game.Click(game.BuyButton("LivingRoom_Bookshelf")).Clicked());
  game.Driver().StepSeconds(1);
  EXPECT_EQ(game.Badged(), Names{"LivingRoom_Fireplace"});
  // Later entries move up one place: the fireplace goes from third to second, and the pool, fourth
  // before the purchase, enters the deal as third.
  EXPECT_TRUE(AtSlot(game, "LivingRoom_Fireplace", "Pos2"));
  EXPECT_TRUE(AtSlot(game, "Garden_Pool", "Pos3"));
}

TEST(HouseDealTest, TwoEntriesGetThePlaceholdersAndALockedThirdLosesTheBadge) {
  struct Case {
    int counter;
    Names list;
  };
  // The counter picks the next placeholder to add. From 1 all three are appended and from 3 only
  // the last, and both runs end at 4. The third entry is therefore a placeholder in either list.
  for (const Case& c : {Case{1,
                             {"Garden_BBQ", "Garden_Swing", "Garage_RollsRoyceLocked",
                              "Garage_MustangLocked", "BaseRoom_TVUnitLocked"}},
                        Case{3, {"Garden_BBQ", "Garden_Swing", "BaseRoom_TVUnitLocked"}}}) {
    HouseGame game;
    game.OpenHouse();
    HouseManager& house = game.House();
    // Replacing the list outright gives the deal exactly two real buttons, whatever the open rooms
    // had put there.
    house.propList = {Ref<ViewObject>(&game.BuyButton("Garden_BBQ")),
                      Ref<ViewObject>(&game.BuyButton("Garden_Swing"))};
    house.counter = c.counter;
    house.ThrowButtonFunction();
    game.Driver().StepSeconds(1);
    EXPECT_EQ(game.ListNames(), c.list) << c.counter;
    EXPECT_EQ(house.counter, 4);
    // A placeholder third in the deal never keeps the badge.
    EXPECT_TRUE(game.Badged().empty()) << c.counter;
    EXPECT_TRUE(game.Driver().LogContains("PropControl3")) << c.counter;
  }
}

TEST(HouseDealTest, AnEmptyListIsDealtAsTheThreePlaceholders) {
  HouseGame game;
  game.OpenHouse();
  HouseManager& house = game.House();
  house.propList.clear();
  house.ThrowButtonFunction();
  game.Driver().StepSeconds(1);
  EXPECT_EQ(game.ListNames(),
            (Names{"Garage_RollsRoyceLocked", "Garage_MustangLocked", "BaseRoom_TVUnitLocked"}));
  EXPECT_TRUE(game.Driver().LogContains("PropCount: 0"));
  // Both counts are logged because the list is seen empty first and then again with its three
  // placeholders.
  EXPECT_TRUE(game.Driver().LogContains("PropCount: 3"));
  EXPECT_TRUE(AtSlot(game, "Garage_MustangLocked", "Pos2"));
  EXPECT_EQ(house.counter, 1) << "the empty deal leaves the counter";

  // PropListCheck fills only an empty list.
  house.PropListCheck();
  // The list already holds three entries, so the call must leave it at that size.
  EXPECT_EQ(house.propList.size(), 3u);
}

TEST(HouseDealTest, ARoomUnlockClearsTheListAndParksThePlaceholders) {
  HouseGame game;
  game.OpenMansion();
  HouseManager& house = game.House();
  // Counter 4 and x = 0 imitate placeholders that have already been dealt. The unlock has to undo
  // both, bringing the counter back to 1 and the button to x = 900.
  house.counter = 4;
  game.BuyButton("Garage_MustangLocked").localPosition.x = 0;
  // 150000 followers are enough for the purple room but not for the bedroom. The new count is set
  // while the house is open, and the locks are checked after closing and reopening it.
  game.SetFollowers(150000);
  house::Close(game.GetEngine());
  game.OpenHouse();
  EXPECT_FALSE(game.Named("purpleRoomLock")->ActiveSelf());
  EXPECT_TRUE(game.Named("bedRoomLock")->ActiveSelf());
  EXPECT_EQ(house.counter, 1);
  EXPECT_FLOAT_EQ(game.BuyButton("Garage_MustangLocked").localPosition.x, 900);
  // The seven entries of the first showing return in the same order, followed by the three from
  // the purple room.
  EXPECT_EQ(game.ListNames(),
            (Names{"LivingRoom_Bookshelf", "LivingRoom_ChairPuf", "LivingRoom_Fireplace",
                   "Garden_Pool", "Garden_BBQ", "Garden_Sunbath", "Garden_Swing",
                   "PurpleRoom_LightAndMirror", "PurpleRoom_GreenScreen", "PurpleRoom_Cabinet"}));
}

TEST(HouseDealTest, TheMustangLeavesTheListWhenItsBayOpensAndTheRollsRoyceStays) {
  // The followers are written to the save before the launch, so the house starts with this count.
  HouseGame game(5, [](PrefStore& store) { keys::Follower.Set(store, 3e6f); });
  game.SetGold(10000);
  game.OpenHouse();
  // Calls the buy handler by its operation name, so the test does not depend on the Mustang's
  // button being among the three dealt.
  ASSERT_TRUE(
      game.GetEngine().CallOperation(game.House().GetObject(), "HouseManager.Garage_Mustang"));
  game.Driver().StepSeconds(2.5);  // the scroll, then the door's slide
  EXPECT_FALSE(game.Named("garageDoor2lock")->ActiveSelf());
  EXPECT_TRUE(game.Named("garage2Confetti")->ActiveSelf());
  EXPECT_NEAR(game.Named("garageDoor2")->Child(0)->Child(0)->localPosition.y, 300, 1);
  EXPECT_FALSE(game.Named("garageTimerPin")->ActiveSelf()) << "only bay 1 brings the pin";
  house::Close(game.GetEngine());
  game.OpenHouse();
  const Names list = game.ListNames();
  // Only the bought car may go. The Rolls-Royce belongs to bay 1, which is still closed, so it
  // must be listed exactly once after the refill.
  EXPECT_EQ(std::count(list.begin(), list.end(), "Garage_Mustang"), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), "Garage_RollsRoyce"), 1);
}

}  // namespace
}  // namespace fenomen
