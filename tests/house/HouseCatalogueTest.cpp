/*
 * Holds the prop table against itself and against the built house. The first test reads only the
 * table: unique handlers, save keys and garage bays, and the totals per shape. The second walks
 * the same rows through a launched game, looking up the operations, holders, confetti and buy
 * buttons they name. The last seeds a save before launch and checks which props the house then
 * shows.
 */
#include "house/HouseCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "house/HouseGame.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

TEST(HouseCatalogueTest, FortyFourPropsInThreeShapesEachWithItsOwnKey) {
  const auto props = house::Props();
  ASSERT_EQ(props.size(), 44u);
  std::set<std::string> handlers;
  std::set<const IntKey*> keys;
  std::set<int> bays;
  int paid = 0, free = 0, reward = 0, listed = 0, buttons = 0;
  for (const house::PropRow& row : props) {
    // insert().second is false for a value already in the set, so a duplicate fails on the row
    // that repeats it.
    EXPECT_TRUE(handlers.insert(row.handler).second) << row.handler;
    EXPECT_TRUE(keys.insert(row.key).second) << row.handler;
    EXPECT_EQ(keys::DeclaredType(row.key->Name()), keys::KeyType::Int) << row.key->Name();
    // rfind with position 0 can match only at the start, so this is a prefix test: a handler
    // begins with its room and an underscore.
    EXPECT_EQ(std::string(row.handler).rfind(std::string(row.room) + "_", 0), 0u) << row.handler;
    // Bay 0 marks a prop without a garage bay, and many rows may share it.
    if (row.bay != 0) {
      EXPECT_TRUE(bays.insert(row.bay).second) << row.handler;
    }
    paid += row.shape == house::PropShape::Paid;
    free += row.shape == house::PropShape::Free;
    reward += row.shape == house::PropShape::Reward;
    listed += row.listed;
    buttons += row.button;
    // Only the props with a price are dealt.
    if (row.listed) {
      EXPECT_NE(row.shape, house::PropShape::Reward) << row.handler;
    }
  }
  EXPECT_EQ(paid, 33);
  EXPECT_EQ(free, 1);
  EXPECT_EQ(reward, 10);
  // No reward prop is listed, so 34 means that the 33 paid props and the free one all are. The 35
  // buttons are one more than that, so at least one reward prop has a button too.
  EXPECT_EQ(listed, 34);
  EXPECT_EQ(buttons, 35);
  EXPECT_EQ(bays, (std::set<int>{1, 2, 3}));
  // The keys that break the pattern are kept as the save spells them.
  EXPECT_EQ(house::FindProp("HobbyRoom_PaintCanvas")->key->Name(), "paintcanvasHolder");
  EXPECT_EQ(house::FindProp("KitchenRoom_CabinetUp")->key->Name(), "cabinetupHolder");
  EXPECT_EQ(house::FindProp("BaseRoom_HockeyDart")->key->Name(), "hockeyDart");
  EXPECT_EQ(house::FindProp("Garage_RollsRoyce")->key->Name(), "garageDoor1");
  EXPECT_EQ(house::FindProp("Garden_Heli")->confetti, nullptr);
}

TEST(HouseCatalogueTest, TheHouseOnStageHasEveryPropsObjectsAndItsHandlers) {
  test::HouseGame game;
  EXPECT_FALSE(game.Driver().LogContains("house:")) << "the house's data is whole";
  const TypeInfo* type = game.GetRegistry().Find("HouseManager");
  ASSERT_NE(type, nullptr);
  HouseManager& house = game.House();
  for (const house::PropRow& row : house::Props()) {
    EXPECT_NE(type->FindOperation(row.handler), nullptr) << row.handler;
    // Each prop needs two operations on HouseManager, the handler itself and the same name with
    // Complete added.
    EXPECT_NE(type->FindOperation(std::string(row.handler) + "Complete"), nullptr) << row.handler;
    EXPECT_NE(game.Named(row.holder), nullptr) << row.handler;
    if (row.confetti != nullptr) {
      EXPECT_NE(game.Named(row.confetti), nullptr) << row.handler;
    }
    if (!row.button) {
      EXPECT_EQ(game.InHouse(std::string("Screen/Buttons/") + row.handler), nullptr) << row.handler;
      continue;
    }
    // The price label, child 1 of child 1, shows the price.
    ViewObject& button = game.BuyButton(row.handler);
    ASSERT_EQ(button.ChildCount(), 2) << row.handler;
    const std::int32_t price = house.PriceOf(row.handler);
    EXPECT_GE(price, 0) << row.handler;
    EXPECT_EQ(button.Child(1)->Child(1)->Get<Text>()->text, std::to_string(price)) << row.handler;
  }
  // Price 0 belongs to a prop that has a button and costs nothing, while -1 means there is no
  // button to read a price from.
  EXPECT_EQ(house.PriceOf("LivingRoom_ChairPuf"), 0);
  EXPECT_EQ(house.PriceOf("LivingRoom_Plant"), -1) << "no button, no price";
}

TEST(HouseCatalogueTest, AStoredTwoShowsNothingAndAStoredOneShowsItAtStart) {
  test::HouseGame game(5, [](PrefStore& store) {
    keys::bookshelfHolder.Set(store, 2);
    keys::fireplaceHolder.Set(store, 1);
    keys::garageDoor1.Set(store, 1);
    keys::garageDoor2.Set(store, 2);
  });
  EXPECT_FALSE(game.HolderShown("LivingRoom_Bookshelf"));
  EXPECT_TRUE(game.HolderShown("LivingRoom_Fireplace"));
  EXPECT_FALSE(game.Named("fireplaceHolderConfetti")->ActiveSelf());
  game.Driver().StepSeconds(0.2);
  EXPECT_FALSE(game.Named("garageDoor1lock")->ActiveSelf());
  EXPECT_FLOAT_EQ(game.Named("garageDoor1")->Child(0)->Child(0)->localPosition.y, 300);
  EXPECT_TRUE(game.Named("garageTimerPin")->ActiveSelf());
  EXPECT_TRUE(game.Named("garageDoor2lock")->ActiveSelf());
  // Four keys were seeded but only the two holding 1 count as owned, the fireplace and bay 1; a
  // stored 2 does not.
  EXPECT_EQ(game.House().PropsOwned(), 2);
}

}  // namespace
}  // namespace fenomen
