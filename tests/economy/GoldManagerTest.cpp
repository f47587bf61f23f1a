/*
 * Checks that the wallet keeps its balance in memory, in the store under "Gold" and on the
 * GoldText label. A test that needs an earlier save writes the store before Begin, because the
 * wallet reads or seeds it while starting. After that the balance in memory leads: each change is
 * made on it and then stored, while the label may lag until a refresh.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "economy/EconomyScenes.h"
#include "economy/GoldManager.h"
#include "level/CustomUI.h"

namespace fenomen {
namespace {

class GoldManagerTest : public test::EconomyScenes {};

struct StartCase {
  const char* name;
  int scene;
  // An empty optional leaves the key unset, which is a different case from a stored 0: the first
  // is seeded with 100, the second stays 0.
  std::optional<std::int32_t> stored;
  std::int32_t expected;
  // GoogleTest finds this by argument lookup and prints the case name in its messages instead of
  // raw bytes.
  friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class GoldManagerStartTest : public GoldManagerTest,
                             public ::testing::WithParamInterface<StartCase> {};

TEST_P(GoldManagerStartTest, SeedsOnlyAMissingBalanceUnlessForced) {
  const StartCase& c = GetParam();
  if (c.stored) Store().SetInt("Gold", *c.stored);
  Begin(c.scene);
  EXPECT_EQ(Wallet().gold, c.expected);
  ASSERT_TRUE(Store().HasKey("Gold"));
  EXPECT_EQ(Store().GetInt("Gold"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, GoldManagerStartTest,
    ::testing::Values(
        StartCase{"FreshStore", test::EconomyScenes::kWallet, std::nullopt, 100},
        StartCase{"StoredZeroStaysZero", test::EconomyScenes::kWallet, 0, 0},
        StartCase{"StoredBalanceKept", test::EconomyScenes::kWallet, 250, 250},
        StartCase{"StoredNegativeKept", test::EconomyScenes::kWallet, -20, -20},
        StartCase{"CustomOnFreshStore", test::EconomyScenes::kCustomWallet, std::nullopt, 777},
        StartCase{"CustomOverwritesStored", test::EconomyScenes::kCustomWallet, 250, 777}),
    [](const auto& info) { return info.param.name; });

TEST_F(GoldManagerTest, SpendingPastZeroShowsAMinusSign) {
  Begin(kWallet);
  Wallet().SpendGold(130);
  EXPECT_EQ(Wallet().gold, -30);
  EXPECT_EQ(Store().GetInt("Gold"), -30);
  EXPECT_EQ(TextAt("/Canvas/GoldText"), "-30");
}

TEST_F(GoldManagerTest, OnlyGiveGoldRefreshesTheGoldText) {
  Begin(kWallet);
  Wallet().GiveGold(25);
  EXPECT_EQ(TextAt("/Canvas/GoldText"), "125");
  Wallet().GiveGoldDontUpdate(50);
  EXPECT_EQ(Store().GetInt("Gold"), 175);
  EXPECT_EQ(TextAt("/Canvas/GoldText"), "125") << "the award waits for a later refresh";
  Wallet().UpdateGold();
  EXPECT_EQ(TextAt("/Canvas/GoldText"), "175");
}

TEST_F(GoldManagerTest, DevelopmentPanelGrantsAHundredThousand) {
  Begin(kWallet);
  CustomUI* panel = Driver().GetEngine().CreateObject("Panel")->Add<CustomUI>();
  panel->GiveGolds();
  EXPECT_EQ(Store().GetInt("Gold"), 100100);
  EXPECT_EQ(TextAt("/Canvas/GoldText"), "100100");
}

TEST_F(GoldManagerTest, WorksFromTheBalanceInMemoryNotTheStore) {
  Begin(kWallet);
  Store().SetInt("Gold", 5000);
  Wallet().GiveGold(1);
  // 100 in memory plus 1 gives 101; the 5000 written behind the wallet's back is overwritten.
  EXPECT_EQ(Store().GetInt("Gold"), 101);
}

TEST_F(GoldManagerTest, BalanceWrapsAroundLikeA32BitInteger) {
  Begin(kWallet);
  Wallet().GiveGold(std::numeric_limits<std::int32_t>::max());
  // 100 + 2147483647 passes the top of the range by 100 and comes out as -2147483549, which is the
  // minimum plus 99.
  EXPECT_EQ(Wallet().gold, std::numeric_limits<std::int32_t>::min() + 99);
  EXPECT_EQ(TextAt("/Canvas/GoldText"), "-2147483549");
}

TEST_F(GoldManagerTest, UpdateGoldWithoutAGoldTextDoesNothing) {
  Begin(kCustomWallet);
  // This scene has no GoldText, so the refresh inside GiveGold must cope with a missing label and
  // still store 777 + 3.
  Wallet().GiveGold(3);
  EXPECT_EQ(Store().GetInt("Gold"), 780);
}

TEST_F(GoldManagerTest, ALaterSceneCopyLeavesTheFirstWalletInCharge) {
  Begin(kWallet);
  GoldManager* first = GoldManager::instance.Get();
  Wallet().GiveGold(5);
  // This scene's copy forces 777 at its start; as a duplicate it must not.
  Driver().GetEngine().LoadScene(kCustomWallet);
  Driver().StepFrames(2);
  // Proves that the second scene really loaded; otherwise the unchanged wallet below would show
  // nothing.
  ASSERT_EQ(Driver().GetEngine().ActiveSceneIndex(), kCustomWallet);
  EXPECT_EQ(GoldManager::instance.Get(), first);
  // 100 + 5 carried over from the first scene.
  EXPECT_EQ(Store().GetInt("Gold"), 105);
}

}  // namespace
}  // namespace fenomen
