/*
 * Calls the ad controller with a placement number directly, without playing a video, and checks
 * what the reward leaves behind: saved keys, open offers, the active scene and the analytics
 * events. Most tests walk a table of cases inside one game, so a case starts from what the one
 * before it left, and the keys it depends on are set again first. The recorded events are cleared
 * after a level opens and before the reward, so that what is compared belongs to the reward. The
 * last test checks the placement table itself against the controller's operations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdPlacements.h"
#include "ads/AdsGame.h"
#include "economy/GoldManager.h"
#include "followers/Follower.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::AdsGame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A missing field and a field that holds something other than text both give "", so a wrong type
// shows up as an empty part of the line instead of an exception from std::get.
std::string Text(const AnalyticsEvent& e, const char* field) {
  const AnalyticsValue* v = e.Field(field);
  return v != nullptr && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
}

// What a reward reported, one short line per event: "App X", "Progression A/B",
// "Design X", "Ad X" (the ad lifecycle events of the mediation are left out).
std::vector<std::string> Reported(const RecordingAnalyticsSink& sink) {
  std::vector<std::string> lines;
  // The lines keep the order in which the events were sent, and an event with any other operation
  // adds no line. Tests that compare whole lists therefore check the order too.
  for (const AnalyticsEvent& e : sink.events) {
    if (e.operation == "LogEvent") lines.push_back("App " + Text(e, "name"));
    if (e.operation == "Progression") {
      lines.push_back("Progression " + Text(e, "partOne") + "/" + Text(e, "partTwo"));
    }
    if (e.operation == "Design") lines.push_back("Design " + Text(e, "eventId"));
    if (e.operation == "AdEvent") lines.push_back("Ad " + Text(e, "placement"));
  }
  return lines;
}

class RewardPlacementsTest : public ::testing::Test {
 protected:
  // Grants placement `number` in level scene `scene`, as the reward would.
  void Grant(int number, int scene) {
    // The events are cleared only once the level is open, so the recording starts with the reward.
    // One frame follows it; tests that expect a new scene step two more.
    game_.OpenLevel(scene);
    game_.Events().Clear();
    game_.Ads().AdNumber(number);
    game_.Driver().StepFrames(1);
  }
  int Scene() { return game_.GetEngine().ActiveSceneIndex(); }
  AdsGame game_;
};

struct Costume {
  int number;
  // The costume's state in the store: 0 is not owned, 1 is owned and 2 is worn.
  const IntKey* key;
  const char* costumes;  // the "Costumes" progression
  const char* skin;      // null: no "Skins" events
  int clothes;           // the clothes-offer key set, or -1
};

TEST_F(RewardPlacementsTest, EachCostumeIsWornTheOneWornBeforeKeptAndItsEventsSent) {
  // Rows 7 to 9 and 10 to 12 give the same three costumes and differ only in the PopUp or Cabinet
  // name they report. The skin name cannot be derived from the key: row 27 sets Lgbt but reports
  // Rainbow.
  const Costume costumes[] = {
      {7, &keys::Bunny, "Bunny_PopUp_Rewarded", "Bunny", -1},
      {8, &keys::Military, "Military_PopUp_Rewarded", "Military", -1},
      {9, &keys::Uniform, "Uniform_PopUp_Rewarded", "Uniform", -1},
      {10, &keys::Bunny, "Bunny_Cabinet_Rewarded", "Bunny", -1},
      {11, &keys::Military, "Military_Cabinet_Rewarded", "Military", -1},
      {12, &keys::Uniform, "Uniform_Cabinet_Rewarded", "Uniform", -1},
      {15, &keys::Cardy, "Cardy_Cabinet_Rewarded", "Cardy", 4},
      {16, &keys::Goat, "Goat_Cabinet_Rewarded", "Goat", 5},
      {17, &keys::Cream, "Cream_Cabinet_Rewarded", "Cream", -1},
      {23, &keys::Meat, "Meat_Cabinet_Rewarded", "Meat", 0},
      {24, &keys::Harley, "Harley_Cabinet_Rewarded", nullptr, -1},
      {25, &keys::Pumpkin, "Pumpkin_Cabinet_Rewarded", "Pumpkin", 1},
      {26, &keys::Gypsy, "Gypsy_Cabinet_Rewarded", "Gypsy", 2},
      {27, &keys::Lgbt, "Lgbt_Cabinet_Rewarded", "Rainbow", 3},
      {28, &keys::Brusko, "Brusko_Cabinet_Rewarded", "Brusko", 6},
  };
  PrefStore& store = game_.Store();
  for (const Costume& c : costumes) {
    // Vampir worn, Goat owned: the first becomes owned, the second stays.
    for (const IntKey* key :
         {&keys::Bunny, &keys::Military, &keys::Uniform, &keys::Cardy, &keys::Goat, &keys::Cream,
          &keys::Meat, &keys::Harley, &keys::Pumpkin, &keys::Gypsy, &keys::Lgbt, &keys::Brusko}) {
      // The row before left its own costume at 2 in the same store, so every costume goes back to
      // 0 first.
      key->Set(store, 0);
    }
    keys::Vampir.Set(store, 2);
    // In the Goat row Goat is the costume granted, so it starts at 0 and cannot also be the owned
    // one that must stay at 1.
    if (c.key != &keys::Goat) keys::Goat.Set(store, 1);
    for (int i = 0; i <= 6; ++i)
      keys::clothes(i).Set(store, 0);

    // Scene 12 is where the "_Level_12" endings expected below come from.
    Grant(c.number, 12);
    EXPECT_EQ(c.key->Get(store), 2) << c.number;
    EXPECT_EQ(keys::Vampir.Get(store), 1) << c.number;
    if (c.key != &keys::Goat) {
      EXPECT_EQ(keys::Goat.Get(store), 1) << c.number;
    }
    for (int i = 0; i <= 6; ++i) {
      // At most one of the seven flags may be set. Row 15 has clothes 4, so clothes(4) must be 1
      // and the other six 0; with -1 no index matches and all seven must stay 0.
      EXPECT_EQ(keys::clothes(i).Get(store), i == c.clothes ? 1 : 0) << c.number << " clothes" << i;
    }
    std::vector<std::string> expected = {"App Costumes_Ad_Watched",
                                         std::string("Progression Costumes/") + c.costumes,
                                         "Ad Costume_Ad_Watched"};
    // Each of the four skin names is sent twice, as a Progression and then as a Design event. Row
    // 7 thus expects 3 + 4 * 2 = 11 lines, and row 24, without a skin, only 3.
    if (c.skin != nullptr) {
      const std::string skin = std::string("Skin_Unlocked_") + c.skin;
      for (const std::string& name :
           {std::string("Skin_Unlocked"), std::string("Skin_Unlocked_Level_12"), skin,
            skin + "_Level_12"}) {
        expected.push_back("Progression Skins/" + name);
        expected.push_back("Design " + name);
      }
    }
    EXPECT_THAT(Reported(game_.Events()), ElementsAreArray(expected)) << c.number;
  }
}

TEST_F(RewardPlacementsTest, ThePopUpCostumesCloseTheLevelsOffer) {
  // Number 0 gives no reward; it is used here just to open level 19 and step a frame.
  Grant(0, 19);
  ViewObject* panel = game_.GetEngine().FindWithTag("CostumePanel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Child(1)->ActiveSelf()) << "level 19 offers the army costume";
  // No frame is stepped after this call, so the offer must be closed by the time it returns.
  game_.Ads().AdNumber(8);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(panel->Child(i)->ActiveSelf()) << i;
}

TEST_F(RewardPlacementsTest, ARestartReplaysTheLevelOfTheButtonOrElseTheOneOnScreen) {
  struct Case {
    int restartLevel;
    int scene;
    int loaded;
  };
  // A button level of 20 on scene 22 replays 20, while 30, which is ahead of the scene, is passed
  // over and 22 is replayed.
  for (const Case c : {Case{20, 22, 20}, Case{22, 22, 22}, Case{30, 22, 22}}) {
    keys::RestartLevel.Set(game_.Store(), c.restartLevel);
    keys::VideoReward.Set(game_.Store(), 0);
    Grant(2, c.scene);
    game_.Driver().StepFrames(2);
    EXPECT_EQ(Scene(), c.loaded) << c.restartLevel;
    // The replaced level saw the flag as it went, and cleared it.
    EXPECT_EQ(keys::VideoReward.Get(game_.Store()), 0);
    EXPECT_EQ(keys::RestartHouse.Get(game_.Store()), 1);
    const std::string name = "Level_" + std::to_string(c.loaded) + "_Restart_AdWatched";
    // A scene change can add events of its own, such as the level end seen after a try again, so
    // other lines are allowed here.
    EXPECT_THAT(Reported(game_.Events()),
                ::testing::IsSupersetOf({"App " + name, "Progression Restart/" + name,
                                         std::string("Ad Restart_Ad_Watched")}))
        << c.restartLevel;
  }
}

TEST_F(RewardPlacementsTest, NumbersOutsideTheTableOnlyRestoreTheGame) {
  // 0 and 29 lie just outside the table's 1 to 28. Time is stopped and the music turned off
  // beforehand, so that their return to 1 can be seen.
  for (const int number : {0, 29, -1}) {
    game_.OpenLevel(12);
    game_.GetEngine().SetTimeScale(0);
    keys::Music.Set(game_.Store(), 0);
    const int gold = keys::Gold.Get(game_.Store());
    game_.Events().Clear();
    game_.Ads().AdNumber(number);
    game_.Driver().StepFrames(2);
    EXPECT_EQ(game_.GetEngine().TimeScale(), 1) << number;
    EXPECT_EQ(keys::Music.Get(game_.Store()), 1) << number;
    EXPECT_THAT(Reported(game_.Events()), IsEmpty()) << number;
    EXPECT_EQ(keys::Gold.Get(game_.Store()), gold) << number;
    EXPECT_EQ(Scene(), 12) << number;
  }
}

TEST_F(RewardPlacementsTest, TheSponsorVideosPayExactly200GoldAndCloseTheirOffer) {
  struct Case {
    int number;
    int scene;
    const IntKey* key;
    int offerChild;
    const char* progression;
  };
  for (const Case& c : {Case{19, 24, &keys::SponsorShampoo, 0, "Sponsor_Shampo_Ad_Watched"},
                        Case{20, 26, &keys::SponsorCream, 1, "Sponsor_Cream_Ad_Watched"}}) {
    game_.OpenLevel(c.scene);
    ViewObject* holder = game_.GetEngine().FindWithTag("SponsorshipHolder");
    ASSERT_TRUE(holder != nullptr && holder->Child(c.offerChild)->ActiveSelf()) << c.number;
    const int gold = keys::Gold.Get(game_.Store());
    game_.Events().Clear();
    game_.Ads().AdNumber(c.number);
    // The second call is deliberate: the payment is not limited to once, so two calls add 200 +
    // 200 = 400.
    game_.Ads().AdNumber(c.number);
    EXPECT_EQ(keys::Gold.Get(game_.Store()), gold + 400) << "200 each time";
    EXPECT_EQ(c.key->Get(game_.Store()), 3);
    EXPECT_FALSE(holder->Child(c.offerChild)->ActiveSelf());
    EXPECT_THAT(Reported(game_.Events()),
                ::testing::IsSupersetOf({std::string("App Sponsor_Ad_Watched"),
                                         std::string("Ad Sponsor_Ad_Watched"),
                                         std::string("Progression Sponsor/") + c.progression}));
  }
}

TEST_F(RewardPlacementsTest, TheFollowerClaimAddsATenthAndTheTryAgainGoesToTheFirstLevel) {
  game_.OpenLevel(36);
  ViewObject* offer = game_.GetEngine().FindWithTag("100KPanel")->Child(0);
  ASSERT_TRUE(offer->ActiveSelf()) << "level 36 offers followers";
  // A tenth of 50000 is 5000, which makes the 55000 expected below.
  Follower::SetLiveCount(game_.Store(), 50000);
  game_.Events().Clear();
  game_.Ads().AdNumber(3);
  EXPECT_FLOAT_EQ(keys::Follower.Get(game_.Store()), 55000);
  EXPECT_FALSE(offer->ActiveSelf());
  EXPECT_THAT(Reported(game_.Events()),
              ElementsAreArray({"App Level_36_Claim_AdWatched",
                                "Progression PopUp50K/Level_36_Claim_AdWatched"}));

  Grant(1, 30);
  game_.Driver().StepFrames(2);
  EXPECT_EQ(Scene(), 1);
  // The try again itself reports nothing; the level it left reports its end.
  EXPECT_THAT(Reported(game_.Events()), ElementsAre("Progression World01/Level30Completed"));
}

TEST_F(RewardPlacementsTest, TheRewardsOfFeaturesStillToComeSendTheirEventsAndSkipTheRest) {
  struct Case {
    int number;
    std::vector<std::string> events;
  };
  // The names are compared letter by letter. The double underscore in the App line of 18 and the
  // single one in its other two lines are both expected as written.
  const Case cases[] = {
      {4,
       {"App Level_17_Indicator_AdWatched", "Progression Indicator/Level_17_Indicator_AdWatched",
        "Ad Claim_Ad_Watched"}},
      {5, {"Progression Trends/Level_17_Trends_AdWatched"}},
      {6, {"App House_Ad_Watched", "Ad House_Ad_Watched"}},
      {13,
       {"App LiveLevel_Ad_Watched", "Progression LiveLevels/LiveLevel_Button_Reward_Clicked",
        "Ad LiveLevel_Button_Reward_Clicked"}},
      {14, {"App LessCoin_Ad_Watched", "Progression LessCoin/LessCoin", "Ad Less_Coin_Ad_Watched"}},
      {18,
       {"App Ballon__Ad_Watched", "Progression Balloon/Ballon_Ad_Watched", "Ad Ballon_Ad_Watched"}},
      {21, {}},
      {22, {}},
  };
  for (const Case& c : cases) {
    Grant(c.number, 17);
    EXPECT_THAT(Reported(game_.Events()), ElementsAreArray(c.events)) << c.number;
    EXPECT_EQ(Scene(), 17) << c.number;
    if (c.number == 4) {
      EXPECT_FALSE(game_.GetEngine().FindWithTag("RewardBalloon")->Child(0)->ActiveSelf())
          << "the indicator's reward takes the balloon off the screen";
    }
  }
}

TEST(AdPlacementsTableTest, TheTableNamesEachOf28PlacementsOnceAsAnOperation) {
  const auto& table = AdPlacements::Table();
  ASSERT_EQ(table.size(), 28u);
  // Placement n sits at index n - 1. Together with the size of 28 this rules out gaps and
  // duplicates.
  for (int i = 0; i < 28; ++i)
    EXPECT_EQ(table[i].number, i + 1);
  AdsGame game;
  for (const AdPlacement& p : table) {
    // Handlers are found by name, so renaming an operation without its table entry fails here.
    EXPECT_NE(game.Ads().Type()->FindOperation(p.handler), nullptr) << p.handler;
  }
}

}  // namespace
}  // namespace fenomen
