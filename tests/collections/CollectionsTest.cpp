/*
 * Plays the collection feature through the running game: the offer in a level, the collection
 * screen and its timed chest. Tests press objects by their path, step frames so the game can
 * react, and then read the saved keys, the gold, what is visible and which analytics events went
 * out. Rewarded videos need a pause between them, and the chest depends on the clock, so the order
 * of waiting, clearing events and pressing matters. The last test needs no game and compares the
 * content table with the item list in the code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ads/AdsGame.h"
#include "collections/CollectionChest.h"
#include "collections/CollectionItems.h"
#include "collections/CollectionManager.h"
#include "collections/CollectionOffer.h"
#include "level/FenomenManager.h"
#include "platform/core/FixedClock.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kOffer = "/Canvas/Panels/CollectionHolder/CollectionPanel";
// Pressing the Card under this bubble is what opens the panel at kOffer.
constexpr const char* kBubble = "/Canvas/Panels/CollectionRvFree/FreeItem";
constexpr const char* kScreen = "/House/Collections";

// A missing field or one that holds another type reads as "", so comparing it simply fails instead
// of std::get throwing. This function also hides the component type of the same name here, which
// is why the tests below write fenomen::Text.
std::string Text(const AnalyticsEvent& e, const char* field) {
  const AnalyticsValue* v = e.Field(field);
  return v != nullptr && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
}

// The collection events a grant sends, one short line each.
std::vector<std::string> CollectionEvents(const RecordingAnalyticsSink& sink) {
  std::vector<std::string> lines;
  // Events are kept in the order they were sent and unrelated ones dropped, so ElementsAre on the
  // result checks number and order of the collection events alone.
  for (const AnalyticsEvent& e : sink.events) {
    const std::string one = Text(e, "partOne");
    if (e.operation == "Progression" && (one == "Collection" || one == "CollectionChest")) {
      lines.push_back(one + "/" + Text(e, "partTwo"));
    }
    if (e.operation == "AdEvent" && Text(e, "placement") == "Collection_Ad_Watched") {
      lines.push_back("Ad Collection_Ad_Watched");
    }
  }
  return lines;
}

// The real game with its ads; the collection screen is the house root's
// child 4.
class CollectionsTest : public ::testing::Test {
 protected:
  ViewObject* Find(const std::string& path) { return game_.Driver().Find(path); }
  // An object must be active together with its parents to count as shown; a path that leads
  // nowhere counts as not shown.
  bool Shown(const std::string& path) {
    ViewObject* o = Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // Steps one frame after the press so that its effects are in place before the caller checks
  // them. The result tells whether the press landed.
  bool Click(const std::string& path) {
    const bool clicked = game_.Driver().Click(path).Clicked();
    game_.Driver().StepFrames(1);
    return clicked;
  }
  int Gold() { return keys::Gold.Get(game_.Store()); }
  // Writes the keys directly, so no gold is paid and no event is sent. Each name must be one that
  // collections::Find knows.
  void Collect(std::initializer_list<const char*> names) {
    for (const char* name : names)
      collections::Find(name)->key->Set(game_.Store(), 1);
  }
  // The items the offer shows, by name.
  std::vector<std::string> Offered() {
    std::vector<std::string> shown;
    for (const auto& child : Find(std::string(kOffer) + "/Card/Items")->Children()) {
      // The anchors Pos1 to Pos3 sit under the same parent as the items, and the child count sets
      // the items, which carry their looks as children, apart from childless objects. ActiveSelf
      // is used, so the choice can be read even while the panel is hidden.
      if (child->ActiveSelf() && child->ChildCount() > 0) shown.push_back(child->Name());
    }
    return shown;
  }
  // Returns void because ASSERT_TRUE needs that; on failure it leaves just this helper. The
  // closing wait lets a caller press a video button straight away.
  void OpenOffer(int level) {
    game_.OpenLevel(level);
    ASSERT_TRUE(Click(std::string(kBubble) + "/Card")) << "the level's collection bubble";
    AfterTheVideoPacing();
  }
  // The ad controller keeps rewarded videos kRvSeconds apart (and from the
  // start of the game).
  void AfterTheVideoPacing() { game_.Driver().StepSeconds(kRvSeconds); }
  static constexpr double kRvSeconds = 2.5;
  // Activates the screen directly instead of going through the house's buttons, then gives it a
  // frame to react.
  void OpenScreen() {
    Find(kScreen)->SetActive(true);
    game_.Driver().StepFrames(1);
  }
  std::string Countdown() {
    return Find(std::string(kScreen) + "/Chest/TimedReward/Countdown")->Get<fenomen::Text>()->text;
  }

  test::AdsGame game_;
};

TEST_F(CollectionsTest, TheOfferProposesTheFirstTwoStillToCollectOrTheLastAloneOrCloses) {
  struct Case {
    std::vector<const char*> collected;
    std::vector<std::string> offered;  // first, then second
  };
  // Items are proposed in a fixed order, skipping what is owned. In the third case Jacket is still
  // free and comes first, Phone and Shoe are passed over, and Lipstick becomes the second.
  const std::vector<Case> cases = {
      {{}, {"Jacket", "Phone"}},
      {{"Jacket"}, {"Phone", "Shoe"}},
      {{"Phone", "Shoe", "Purse"}, {"Jacket", "Lipstick"}},
      {{"Jacket", "Phone", "Shoe", "Lipstick", "Parfume", "Purse", "Watch"}, {"Sunglasses"}},
      {{"Jacket", "Phone", "Shoe", "Lipstick", "Parfume", "Purse", "Watch", "Sunglasses"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.offered));
    // One game serves all cases, so the keys of the case before must be cleared first.
    for (const CollectionItem& item : collections::Items())
      item.key->Set(game_.Store(), 0);
    for (const char* name : c.collected)
      Collect({name});
    game_.OpenLevel(14);
    // Called directly because the last case has no bubble to press, and the offer's own closing
    // should be tested there too.
    FenomenManager::instance->CollectionCheck();
    game_.Driver().StepFrames(1);
    const std::string items = std::string(kOffer) + "/Card/Items/";
    if (c.offered.empty()) {
      EXPECT_FALSE(Shown(kOffer)) << "nothing left: the offer closes at once";
      EXPECT_FALSE(Shown(kBubble)) << "and the level shows no bubble for it";
      continue;
    }
    ASSERT_TRUE(Shown(kBubble));
    // Offered() follows the order of the child objects, not of the proposal, so it is compared
    // unordered; positions and looks below tell first from second.
    EXPECT_THAT(Offered(), testing::UnorderedElementsAreArray(c.offered));
    // anchors[i] belongs to offered[i]. A lone item takes Pos3 in place of Pos1, and the second
    // entry is then unused.
    const char* anchors[] = {c.offered.size() == 1 ? "Pos3" : "Pos1", "Pos2"};
    for (std::size_t i = 0; i < c.offered.size(); ++i) {
      ViewObject* item = Find(items + c.offered[i]);
      EXPECT_EQ(item->localPosition, Find(items + anchors[i])->localPosition) << c.offered[i];
      EXPECT_EQ(item->Child(CollectionOffer::kFirstLookChild)->ActiveSelf(), i == 0);
      EXPECT_EQ(item->Child(CollectionOffer::kSecondLookChild)->ActiveSelf(), i == 1);
    }
  }
}

TEST_F(CollectionsTest, AnItemTakenFromTheOfferIsGrantedOnceOnTheEarnedRewardAndNotOfferedAgain) {
  OpenOffer(10);
  ASSERT_THAT(Offered(), ElementsAre("Jacket", "Phone"));
  // Watch is here the button that starts the video, not the collection item of that name.
  const std::string jacketWatch = std::string(kOffer) + "/Card/Items/Jacket/Watch";

  // A video closed early pays nothing.
  const int gold = Gold();
  ASSERT_TRUE(Click(jacketWatch));
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
  // Leaving early takes two presses: close, then confirm.
  game_.PressClose();
  game_.Press("CloseAnyway");
  EXPECT_EQ(keys::CollectionJacket.Get(game_.Store()), 0);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(Shown(kOffer));

  AfterTheVideoPacing();
  // Cleared so that the list below holds the events of this grant alone.
  game_.Events().Clear();
  ASSERT_TRUE(Click(jacketWatch));
  game_.WatchToTheEnd();
  EXPECT_EQ(keys::CollectionJacket.Get(game_.Store()), 1);
  EXPECT_EQ(Gold(), gold + 100);
  EXPECT_THAT(CollectionEvents(game_.Events()),
              ElementsAre("Collection/Jacket_Rewarded", "Ad Collection_Ad_Watched"));
  EXPECT_FALSE(Shown(kOffer)) << "the offer does not stay open behind the collection screen";
  EXPECT_TRUE(Shown(kScreen)) << "the reward opens the collection screen";
  EXPECT_TRUE(Shown(std::string(kScreen) + "/Grid/JacketCard/Coloured"));

  // The same item again (a second reward for the same choice) grants nothing.
  game_.Events().Clear();
  // Repeats the reward call without a video; the key already set must stop a second grant.
  game_.Ads().AdNumber(22);
  EXPECT_THAT(CollectionEvents(game_.Events()), IsEmpty());
  EXPECT_EQ(keys::CollectionJacket.Get(game_.Store()), 1);

  // The reward opened this screen, so it is put away before the next level's offer is tried.
  Find(kScreen)->SetActive(false);
  OpenOffer(14);
  EXPECT_THAT(Offered(), testing::UnorderedElementsAre("Phone", "Shoe"));
}

TEST_F(CollectionsTest, TheScreenShowsWhatIsOwnedAndTheChestOnlyOnceAnItemIs) {
  OpenScreen();
  const std::string grid = std::string(kScreen) + "/Grid/";
  EXPECT_FALSE(Shown(std::string(kScreen) + "/Chest/TimedReward")) << "no item, no chest";
  EXPECT_TRUE(Shown(std::string(kScreen) + "/Chest/Hint"));
  for (const CollectionItem& item : collections::Items()) {
    EXPECT_TRUE(Shown(grid + std::string(item.name) + "Card/Greyed")) << item.name;
    EXPECT_FALSE(Shown(grid + std::string(item.name) + "Card/Coloured")) << item.name;
  }
  ASSERT_TRUE(Click(std::string(kScreen) + "/Tutorial/Card/GotIt"));
  EXPECT_EQ(keys::CollectionTutorial.Get(game_.Store()), 2);

  // The lipstick through its video (placement 21).
  AfterTheVideoPacing();
  // Cleared once for both grants: the list checked after the phone holds the lipstick's two events
  // and then the phone's two.
  game_.Events().Clear();
  ASSERT_TRUE(Click(grid + "LipstickCard/Greyed"));
  ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
  game_.WatchToTheEnd();
  EXPECT_EQ(keys::CollectionLipstick.Get(game_.Store()), 1);
  EXPECT_TRUE(Shown(grid + "LipstickCard/Coloured"));
  EXPECT_FALSE(Shown(grid + "LipstickCard/Greyed"));
  EXPECT_TRUE(Shown(std::string(kScreen) + "/Chest/TimedReward"))
      << "the first item shows the chest";
  EXPECT_FALSE(Shown(std::string(kScreen) + "/Chest/Hint"));
  // Owning the first item starts a full interval of ten minutes.
  EXPECT_EQ(Countdown(), "Opens in 10:00");
  EXPECT_EQ(Find(std::string(kScreen) + "/Header/Progress")->Get<fenomen::Text>()->text, "1 of 8");

  // The phone is free: no video, and its grant still reports the ad event.
  const int gold = Gold();
  ASSERT_TRUE(Click(grid + "PhoneCard/Greyed"));
  EXPECT_EQ(game_.Screen().card, AdScreen::Card::None);
  EXPECT_EQ(keys::CollectionPhone.Get(game_.Store()), 1);
  EXPECT_EQ(Gold(), gold) << "the screen's grants pay no gold";
  EXPECT_THAT(CollectionEvents(game_.Events()),
              ElementsAre("Collection/Lipstick_Rewarded", "Ad Collection_Ad_Watched",
                          "Collection/Phone_Rewarded", "Ad Collection_Ad_Watched"));

  // Free claims from other screens collect without events.
  game_.Events().Clear();
  // Runs the operation by name, without a press. Watch is the item here, so no video is involved.
  ASSERT_TRUE(game_.GetEngine().CallOperation(*Find(kScreen), "CollectionFree.WatchOpen"));
  Find(kScreen)->SetActive(false);
  OpenScreen();
  EXPECT_TRUE(Shown(grid + "WatchCard/Coloured")) << "the screen rebuilds itself from the keys";
  EXPECT_THAT(CollectionEvents(game_.Events()), IsEmpty());
}

TEST_F(CollectionsTest, TheChestCountsDownAcrossARelaunchAndPaysOncePerInterval) {
  // An item must be owned before the screen opens, or the chest stays hidden.
  Collect({"Jacket"});
  OpenScreen();
  ASSERT_TRUE(Click(std::string(kScreen) + "/Tutorial/Card/GotIt"));
  const std::string open = std::string(kScreen) + "/Chest/TimedReward/Open";
  EXPECT_FALSE(Shown(open));
  CollectionChest* chest =
      Find(std::string(kScreen) + "/Chest/TimedReward")->Get<CollectionChest>();
  // 240 of the 600 seconds pass, which leaves 360, or 6:00. Refresh() updates the label at once
  // instead of waiting for its own update.
  game_.Driver().Clock().Advance(240);
  chest->Refresh();
  EXPECT_EQ(Countdown(), "Opens in 6:00");

  // Closed for five minutes; the countdown went on.
  game_.Relaunch();
  // The relaunched game needs its recording set up again, before Start.
  RecordingAnalyticsSink& events = game_.Driver().RecordAnalytics();
  // Adds the 240 seconds played before the relaunch and 300 with the game closed. That makes 540
  // of 600, so one minute is left.
  game_.Driver().Clock().SetUnixSeconds(game_.Driver().Clock().UnixSeconds() + 240 + 300);
  game_.Driver().Start(0);
  game_.Driver().StepFrames(3);
  OpenScreen();
  EXPECT_EQ(Countdown(), "Opens in 1:00");
  EXPECT_FALSE(Shown(open));
  // The relaunch built new objects, so the earlier chest pointer must not be used any more.
  chest = Find(std::string(kScreen) + "/Chest/TimedReward")->Get<CollectionChest>();

  game_.Driver().Clock().Advance(60);
  game_.Driver().StepSeconds(1.1);  // the label follows the clock by itself
  EXPECT_EQ(Countdown(), "Ready to open!");
  ASSERT_TRUE(Shown(open));
  const int gold = Gold();
  events.Clear();
  ASSERT_TRUE(Click(open));
  EXPECT_FALSE(game_.Driver().Click(open).Clicked()) << "a second tap finds the button gone";
  chest->Open();  // and a call that gets through anyway pays nothing
  EXPECT_EQ(Gold(), gold + chest->prize);
  EXPECT_THAT(CollectionEvents(events), ElementsAre("CollectionChest/Chest_Claimed"));
  // A new interval counts from the opening, so the full ten minutes show again.
  EXPECT_EQ(Countdown(), "Opens in 10:00");
  EXPECT_TRUE(Shown(std::string(kScreen) + "/Chest/ChestAnim"));
  EXPECT_TRUE(Shown(std::string(kScreen) + "/Chest/TextInfo3"));
  EXPECT_FALSE(Shown(std::string(kScreen) + "/Chest/TextInfo2"));
  ASSERT_TRUE(Click(std::string(kScreen) + "/Chest/ChestAnim"));
  EXPECT_FALSE(Shown(std::string(kScreen) + "/Chest/ChestAnim")) << "a tap closes the reveal";

  // A clock set a year ahead opens one chest, once.
  game_.Driver().Clock().Advance(365.0 * 24 * 3600);
  // A year holds 52,560 intervals of ten minutes, yet they do not add up: the first call pays one
  // prize and starts a new interval, and the second pays nothing. With the prize from before, that
  // makes two.
  chest->Open();
  chest->Open();
  EXPECT_EQ(Gold(), gold + 2 * chest->prize);
}

TEST(CollectionContentTest, TheScreensDrawEveryItemOnceUnderItsOwnName) {
  std::ifstream in(std::string(FENOMEN_ASSETS_DIR) + "/content/collection.json");
  // A missing or empty file makes parse throw, which fails the test.
  const nlohmann::json table = nlohmann::json::parse(in);
  std::set<std::string> names;
  for (const nlohmann::json& row : table.at("items")) {
    const std::string name = row.at("name");
    EXPECT_NE(collections::Find(name), nullptr) << name;
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
  }
  // Known names, no repeats and equal counts together mean that table and code list the same
  // items, so an item added to only one of them is noticed.
  EXPECT_EQ(names.size(), collections::Items().size());
}

}  // namespace
}  // namespace fenomen
