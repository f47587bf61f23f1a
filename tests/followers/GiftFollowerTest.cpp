/*
 * Checks the gift panel of the leaderboard across relaunches on one save. The last quit is kept as
 * three floats for day, hour and minute, and a launch compares them with its clock to decide
 * whether the panel shows. Quitting the engine writes the three values, and collecting pays the
 * amount on the card into both the wallet and the stored gold.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/GoldManager.h"
#include "followers/LeaderboardScene.h"
#include "platform/core/PrefStore.h"

namespace fenomen {
namespace {

class GiftFollowerTest : public test::LeaderboardScene {
 protected:
  static constexpr const char* kHolder = "/Leaderboard/Gift/Holder";
  static constexpr const char* kCollect = "/Leaderboard/Gift/Holder/Card/Collect";

  void StoreLastQuit(int day, int hour, int minute) {
    Store().SetFloat("FGiftD", static_cast<float>(day));
    Store().SetFloat("FGiftH", static_cast<float>(hour));
    Store().SetFloat("FGiftM", static_cast<float>(minute));
  }
  static LocalDateTime At(int day, int hour, int minute) {
    LocalDateTime t;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
  }
};

TEST_F(GiftFollowerTest, ShownUnlessTheGameWasClosedAMomentAgo) {
  // The hidden window reaches one minute to either side of the stored time: against 20:30, both
  // 20:29 and 20:31 hide the gift and 20:32 shows it. An equal hour and minute on another day
  // still shows it.
  struct Case {
    const char* what;
    LocalDateTime now;
    bool shown;
  };
  // The game was last closed on the 14th at 20:30.
  const Case cases[] = {
      {"same minute", At(14, 20, 30), false},      {"a minute later", At(14, 20, 31), false},
      {"a minute earlier", At(14, 20, 29), false}, {"two minutes later", At(14, 20, 32), true},
      {"an hour later", At(14, 21, 30), true},     {"next day, same time", At(15, 20, 30), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshSave();
    Launch();
    StoreLastQuit(14, 20, 30);
    Launch(1, c.now);
    // The fixture's own At(day, hour, minute) hides the inherited lookup by path, so the base
    // class has to be named here.
    EXPECT_EQ(LeaderboardScene::At(kHolder).ActiveSelf(), c.shown);
  }
}

TEST_F(GiftFollowerTest, TheFirstLaunchHasNoGiftAndQuittingStoresTheTime) {
  Launch(1, At(3, 9, 45));
  EXPECT_FALSE(LeaderboardScene::At(kHolder).ActiveSelf());
  Driver().GetEngine().Quit();
  EXPECT_EQ(Store().GetFloat("FGiftD"), 3.0f);
  EXPECT_EQ(Store().GetFloat("FGiftH"), 9.0f);
  EXPECT_EQ(Store().GetFloat("FGiftM"), 45.0f);
}

TEST_F(GiftFollowerTest, CollectingPaysTheShownAmountOnceAndClosesThePanel) {
  Launch();
  StoreLastQuit(1, 0, 30);
  Launch(1, At(2, 12, 0));
  ASSERT_TRUE(LeaderboardScene::At(kHolder).ActiveSelf());
  const int before = Store().GetInt("Gold");
  const std::string shown = TextAt("/Leaderboard/Gift/Holder/Card/Amount/Value");
  const int amount = std::stoi(shown);
  // The bounds are inclusive at 50 and exclusive at 251, so 250 is the largest gift.
  EXPECT_GE(amount, 50);
  EXPECT_LT(amount, 251);
  EXPECT_EQ(TextAt("/Leaderboard/Gift/Holder/Card/Balance/Value"), std::to_string(before));

  EXPECT_TRUE(Driver().Click(kCollect).Clicked());
  Driver().StepSeconds(0.5);
  EXPECT_TRUE(Driver().Click(kCollect).Clicked());  // a second tap while the coins fly
  Driver().StepSeconds(2.0);
  // A second payout would leave before + 2 * amount here.
  EXPECT_EQ(Store().GetInt("Gold"), before + amount);
  EXPECT_EQ(GoldManager::instance->gold, before + amount);
  EXPECT_EQ(TextAt("/Leaderboard/Gift/Holder/Card/Balance/Value"), std::to_string(before + amount));
  EXPECT_FALSE(LeaderboardScene::At(kHolder).ActiveSelf());
}

}  // namespace
}  // namespace fenomen
