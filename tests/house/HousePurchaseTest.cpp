/*
 * Checks the ways a prop is obtained (gold, a rewarded video or a milestone grant) and what each
 * leaves behind in the store, the wallet, the event log, the list and the scene. A purchase has
 * two phases: ownership and gold change in the click itself, while the placed prop appears after
 * the strip has scrolled, so tests step about 1.5 s before they look for it. Tests that count
 * events clear the log after the house is open, which keeps the opening events out of the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdController.h"
#include "house/HouseGame.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {
namespace {

using test::HouseGame;

// The eight purchase events of a bought prop, progression and design each.
constexpr int kPurchaseEvents = 8;

TEST(HousePurchaseTest, ABalanceEqualToThePriceBuysAndLeavesNothing) {
  HouseGame game;
  game.SetGold(150);
  game.OpenMansion();
  game.Events().Clear();
  ASSERT_TRUE(game.Click(game.BuyButton("LivingRoom_Bookshelf")).Clicked());

  // The key and the gold change at once; the prop shows when the scroll arrives.
  EXPECT_TRUE(game.Owns("LivingRoom_Bookshelf"));
  // Gold lives in two places, the stored key and GoldManager's running balance; both must drop
  // together or a later purchase would see two different balances.
  EXPECT_EQ(game.Gold(), 0);
  EXPECT_EQ(GoldManager::instance->gold, 0);
  EXPECT_FALSE(game.BuyButton("LivingRoom_Bookshelf").ActiveSelf());
  EXPECT_FALSE(game.HolderShown("LivingRoom_Bookshelf"));
  game.Driver().StepSeconds(1.4);
  EXPECT_TRUE(game.HolderShown("LivingRoom_Bookshelf"));
  EXPECT_TRUE(game.Named("bookshelfHolderConfetti")->ActiveSelf());
  EXPECT_NEAR(game.StripX(), 1080, 1) << "the strip scrolls to the prop";

  // The Gold event does not contain "Mansion_Purchase", so it comes on top of the eight counted
  // next: nine in all for a purchase by gold.
  EXPECT_EQ(game.EventsWith("\"LivingRoom_Bookshelf_Gold\""), 1);
  EXPECT_EQ(game.EventsWith("Mansion_Purchase"), kPurchaseEvents);
  // The event name carries the level the game is at, 5 here, and it is sent twice, once as
  // progression and once as design.
  EXPECT_EQ(game.EventsWith("\"Mansion_Purchase_LivingRoom_Bookshelf_Level5\""), 2);
  const std::vector<std::string> list = game.ListNames();
  EXPECT_EQ(std::count(list.begin(), list.end(), "LivingRoom_Bookshelf"), 0);
  EXPECT_EQ(list.front(), "LivingRoom_ChairPuf") << "a fresh deal from the shortened list";
}

TEST(HousePurchaseTest, OneGoldShortShowsTheOfferAndChangesNothing) {
  HouseGame game;
  game.SetGold(149);
  game.OpenMansion();
  game.Events().Clear();
  ASSERT_TRUE(game.Click(game.BuyButton("LivingRoom_Bookshelf")).Clicked());
  // The wait is as long as a successful purchase needs to show its prop, so the prop missing below
  // means refused and not merely late.
  game.Driver().StepSeconds(1.5);
  EXPECT_TRUE(game.InHouse("Screen/GoldOffer")->ActiveSelf());
  EXPECT_FALSE(game.Owns("LivingRoom_Bookshelf"));
  EXPECT_FALSE(game.HolderShown("LivingRoom_Bookshelf"));
  EXPECT_EQ(game.Gold(), 149);
  EXPECT_TRUE(game.BuyButton("LivingRoom_Bookshelf").ActiveSelf());
  EXPECT_EQ(game.EventCount(), 0);

  // "Not now" closes it.
  ASSERT_TRUE(game.Click(*game.InHouse("Screen/GoldOffer/Card/NotNow")).Clicked());
  EXPECT_FALSE(game.InHouse("Screen/GoldOffer")->ActiveSelf());
}

TEST(HousePurchaseTest, APriceAboveTheBalanceBuysNothingWhoeverCalls) {
  HouseGame game;
  game.OpenHouse();
  ViewObject& house = game.House().GetObject();
  struct Case {
    const char* what;
    int stored;
    int wallet;
  };
  // A purchase needs enough in both balances. The last two rows set them apart, so a check that
  // reads just one of them fails here.
  for (const Case c : {Case{"short", 100, 100}, Case{"the wallet holds less", 1000, 0},
                       Case{"the store holds less", 0, 1000}}) {
    game.SetGold(c.stored);
    // This must follow SetGold, so that the wallet ends with the row's own value whatever SetGold
    // did to it.
    GoldManager::instance->gold = c.wallet;
    // The operation is called by name, past the button and its panel, so the refusal has to come
    // from the purchase itself.
    ASSERT_TRUE(game.GetEngine().CallOperation(house, "HouseManager.Garden_Pool")) << c.what;
    game.Driver().StepFrames(2);
    EXPECT_FALSE(game.Owns("Garden_Pool")) << c.what;
    EXPECT_EQ(game.Gold(), c.stored) << c.what;
    EXPECT_EQ(GoldManager::instance->gold, c.wallet) << c.what;
  }
}

TEST(HousePurchaseTest, AnOwnedPropRunAgainIsNotPaidTwice) {
  HouseGame game;
  game.SetGold(1000);
  game.OpenMansion();
  ASSERT_TRUE(game.Click(game.BuyButton("LivingRoom_Fireplace")).Clicked());
  ASSERT_EQ(game.Gold(), 750);
  game.Driver().StepSeconds(1.5);
  // A bought prop loses its buy button, so the second run goes through the operation. The
  // fireplace costs 250: the balance is 750 after the first run and must still be 750 after this
  // one.
  ASSERT_TRUE(game.GetEngine().CallOperation(game.House().GetObject(),
                                             "HouseManager.LivingRoom_Fireplace"));
  game.Driver().StepSeconds(1.5);
  EXPECT_EQ(game.Gold(), 750);
  EXPECT_TRUE(game.Owns("LivingRoom_Fireplace"));
  EXPECT_TRUE(game.HolderShown("LivingRoom_Fireplace"));
}

TEST(HousePurchaseTest, TheFreeArmchairIsPlacedWithNoGold) {
  HouseGame game;
  game.SetGold(0);
  game.OpenMansion();
  ASSERT_TRUE(game.InHouse("Screen/Buttons/Hand")->ActiveSelf());
  game.Events().Clear();
  ASSERT_TRUE(game.Click(game.BuyButton("LivingRoom_ChairPuf")).Clicked());
  game.Driver().StepSeconds(1.5);
  EXPECT_TRUE(game.HolderShown("LivingRoom_ChairPuf"));
  EXPECT_EQ(game.Gold(), 0);
  // A price of nothing still counts as a purchase by gold, with the same events as a paid one.
  EXPECT_EQ(game.EventsWith("\"LivingRoom_ChairPuf_Gold\""), 1);
  EXPECT_EQ(game.EventsWith("Mansion_Purchase"), kPurchaseEvents);
  EXPECT_FALSE(game.InHouse("Screen/Buttons/Hand")->ActiveSelf());
  EXPECT_FALSE(game.InHouse("Screen/GoldOffer")->ActiveSelf());
}

TEST(HousePurchaseTest, TheBadgesVideoGivesItsPropForNoGold) {
  HouseGame game;
  game.SetGold(10000);
  game.OpenMansion();
  ASSERT_EQ(game.Badged(), std::vector<std::string>{"LivingRoom_Fireplace"});
  // The house keeps the badged prop in its name field, and an ad that pays hands over the prop
  // named there.
  ASSERT_EQ(game.House().name, "LivingRoom_Fireplace");
  game.Driver().StepSeconds(2);  // the ad service's pacing between videos
  game.Events().Clear();

  ASSERT_TRUE(game.Click(*game.InHouse("Screen/Buttons/LivingRoom_Fireplace/AdBadge")).Clicked());
  const AdScreen& screen = game.GetEngine().Services().LocalMediation().Screen();
  ASSERT_EQ(screen.card, AdScreen::Card::Rewarded);
  // The reward is earned while the ad plays, before the card is closed; closing earlier takes the
  // path of the next test. The wait gives up after 30 s.
  ASSERT_TRUE(game.Driver().StepUntil([&] { return screen.rewardEarned; }, 30));
  ASSERT_TRUE(game.Driver().Click("/AdScreens/FullScreen/Card/Close").Clicked());
  game.Driver().StepSeconds(0.2);

  EXPECT_TRUE(game.Owns("LivingRoom_Fireplace"));
  EXPECT_EQ(game.Gold(), 10000);
  // The flag marks the coming purchase as free. If it stayed up, the bookshelf bought below would
  // cost nothing instead of 150.
  EXPECT_FALSE(game.House().rewarded);
  EXPECT_EQ(game.EventsWith("\"LivingRoom_Fireplace_Rewarded\""), 1);
  EXPECT_EQ(game.EventsWith("\"LivingRoom_Fireplace_Gold\""), 0);
  game.Driver().StepSeconds(1.5);
  EXPECT_TRUE(game.HolderShown("LivingRoom_Fireplace"));

  // The next tap is a gold purchase again.
  ASSERT_TRUE(game.Click(game.BuyButton("LivingRoom_Bookshelf")).Clicked());
  EXPECT_EQ(game.Gold(), 10000 - 150);
}

TEST(HousePurchaseTest, AnAdThatDoesNotPayGivesNothing) {
  HouseGame game;
  game.SetGold(10000);
  game.OpenMansion();
  game.Driver().StepSeconds(2);
  ASSERT_TRUE(game.Click(*game.InHouse("Screen/Buttons/LivingRoom_Fireplace/AdBadge")).Clicked());
  const AdScreen& screen = game.GetEngine().Services().LocalMediation().Screen();
  ASSERT_EQ(screen.card, AdScreen::Card::Rewarded);
  // Closed early, and then "Close and lose the reward".
  ASSERT_TRUE(game.Driver().Click("/AdScreens/FullScreen/Card/Close").Clicked());
  game.Driver().StepFrames(1);
  game.Driver().Click("/AdScreens/FullScreen/Question/Box/CloseAnyway");
  game.Driver().StepSeconds(1);
  EXPECT_FALSE(game.Owns("LivingRoom_Fireplace"));
  EXPECT_FALSE(game.House().rewarded);
  EXPECT_EQ(game.Gold(), 10000);
}

TEST(HousePurchaseTest, AnAdPaidForNoPropForSaleLeavesTheNextPurchasePaid) {
  HouseGame game;
  game.SetGold(1000);
  game.OpenHouse();  // the home view: nothing dealt, no badge
  // The name alone is not enough to hand over a prop: this one is given as a milestone and has no
  // purchase to run.
  game.House().name = "LivingRoom_Plant";
  // The call reports true although nothing is given, so its result tells that the house took the
  // ad, not that a prop changed hands.
  EXPECT_TRUE(house::OpenFromAds(game.GetEngine()));
  game.Driver().StepSeconds(0.5);
  EXPECT_FALSE(game.House().rewarded);
  EXPECT_FALSE(game.Owns("LivingRoom_Plant"));
  game.House().MansionOpen();
  game.Driver().StepSeconds(1);
  ASSERT_TRUE(game.Click(game.BuyButton("LivingRoom_Bookshelf")).Clicked());
  // The bookshelf's 150 is taken from 1000, so no free purchase was carried over from the ad.
  EXPECT_EQ(game.Gold(), 850);
}

TEST(HousePurchaseTest, TheHockeyTableSendsOneEventByAdAndNineByGold) {
  struct Case {
    bool byAd;
    int events;
  };
  // By gold the table sends the Gold event and the eight purchase events, 1 + 8 = 9; by ad it
  // sends a single one and leaves the 10,000 untouched.
  for (const Case c : {Case{true, 1}, Case{false, 9}}) {
    HouseGame game;
    game.SetGold(10000);
    game.OpenHouse();
    game.Events().Clear();
    if (c.byAd) {
      game.House().name = "BaseRoom_HockeyDart";
      ASSERT_TRUE(house::OpenFromAds(game.GetEngine()));
      game.Driver().StepSeconds(0.2);
    } else {
      ASSERT_TRUE(game.GetEngine().CallOperation(game.House().GetObject(),
                                                 "HouseManager.BaseRoom_HockeyDart"));
    }
    EXPECT_TRUE(game.Owns("BaseRoom_HockeyDart")) << c.byAd;
    EXPECT_EQ(game.EventCount(), c.events) << (c.byAd ? "by ad" : "by gold");
    EXPECT_EQ(game.Gold(), c.byAd ? 10000 : 10000 - 200);
  }
}

TEST(HousePurchaseTest, AMilestonePropIsStoredAndShownWithoutEventsOrTheList) {
  HouseGame game;
  game.OpenMansion();
  const std::vector<std::string> before = game.ListNames();
  game.Events().Clear();
  EXPECT_TRUE(house::GrantProp(game.GetEngine(), "LivingRoom_Plant"));
  // The result tells whether the name is a milestone prop; a prop that is sold is refused and its
  // key stays unset.
  EXPECT_FALSE(house::GrantProp(game.GetEngine(), "Garden_Pool")) << "not a milestone prop";
  EXPECT_TRUE(game.Owns("LivingRoom_Plant"));
  EXPECT_FALSE(game.Owns("Garden_Pool"));
  game.Driver().StepSeconds(1.5);
  EXPECT_TRUE(game.HolderShown("LivingRoom_Plant"));
  EXPECT_EQ(game.EventCount(), 0);
  // A granted prop does not trigger a new deal, so the list keeps both its content and its order.
  EXPECT_EQ(game.ListNames(), before);

  // Given while the house is closed, it shows at the next start.
  house::Close(game.GetEngine());
  EXPECT_TRUE(house::GrantProp(game.GetEngine(), "Garage_Beetle"));
  game.Launch(5);
  EXPECT_TRUE(game.Owns("Garage_Beetle"));
  game.Driver().StepSeconds(0.2);
  // The stored key is enough to rebuild the scene at launch: the lock is gone and the third garage
  // door stands open, its panel raised to 300.
  EXPECT_FALSE(game.Named("garageDoor3lock")->ActiveSelf());
  EXPECT_FLOAT_EQ(game.Named("garageDoor3")->Child(0)->Child(0)->localPosition.y, 300);
}

}  // namespace
}  // namespace fenomen
