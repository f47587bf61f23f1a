#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "house/HouseGame.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Text.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/PlatformServices.h"
#include "wardrobe/CostumeStates.h"
#include "wardrobe/CostumeTable.h"

namespace fenomen {
namespace {

using test::HouseGame;
using wardrobe::Costume;
using wardrobe::Costumes;

const Costume& C(const char* name) {
  const Costume* costume = wardrobe::FindCostume(name);
  EXPECT_NE(costume, nullptr) << name;
  return *costume;
}

// The real game in a level scene with the house on stage; the cabinet and
// the outfit progress are reached as a player reaches them.
class WardrobeScreensTest : public ::testing::Test {
 protected:
  // The game runs a moment first: a video is not shown within 2 s of the
  // last.
  explicit WardrobeScreensTest(int level = 5) : game_(level) { game_.Driver().StepSeconds(2.5); }

  // A level as a player meets it: the ranking that may greet her is closed.
  void OpenLevel(int index) {
    game_.OpenLevel(index);
    ViewObject* board = game_.Driver().Find("/Leaderboard/Panel");
    if (board != nullptr && board->ActiveInHierarchy()) {
      ASSERT_TRUE(Tapped(*board->Find("Continue")));
      game_.Driver().StepSeconds(0.5);
    }
  }

  ViewObject& Cabinet() { return *game_.InHouse("Screen/Wardrobe/Cabinet"); }
  ViewObject& Cell(const Costume& c) { return *Cabinet().Find(std::string("Card/Grid/") + c.name); }
  bool On(ViewObject& cell, const char* path) { return cell.Find(path)->ActiveInHierarchy(); }
  // A player's tap on `object`, with what stood in its way when it missed.
  ::testing::AssertionResult Tapped(ViewObject& object) {
    const ClickResult tap = game_.Click(object);
    if (tap.Clicked()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << object.Path() << ": " << ClickOutcomeName(tap.outcome) << " "
           << (tap.blocker != nullptr ? tap.blocker->Path() : "");
  }
  // The house opened on its home view, then the 👗 Wardrobe button.
  void OpenCabinet() {
    game_.OpenHouse();
    ASSERT_TRUE(Tapped(*game_.InHouse("Screen/HomeScreen/Wardrobe")));
    game_.Driver().StepSeconds(0.5);
    ASSERT_TRUE(Cabinet().ActiveInHierarchy());
  }
  std::vector<std::string> Ticks() {
    std::vector<std::string> ticked;
    for (const Costume& c : Costumes()) {
      if (On(Cell(c), "Owned/Tick")) ticked.push_back(c.name);
    }
    return ticked;
  }
  // The video asked for plays to its end and its card is closed.
  void WatchVideo() {
    const AdScreen& screen = game_.GetEngine().Services().LocalMediation().Screen();
    ASSERT_TRUE(game_.Driver().StepUntil([&] { return screen.rewardEarned; }, 30));
    ASSERT_TRUE(game_.Driver().Click("/AdScreens/FullScreen/Card/Close").Clicked());
    game_.Driver().StepFrames(2);
  }
  // The character the house shows and the animation state she plays.
  std::vector<std::string> HouseHeroines() {
    std::vector<std::string> shown;
    for (const auto& child : game_.InHouse("Screen/Strip/People/Heroine")->Children()) {
      if (child->ActiveSelf()) shown.push_back(child->Name());
    }
    return shown;
  }

  HouseGame game_;
};

TEST_F(WardrobeScreensTest, AFreshGameShowsEveryLockedLookAsPlacedAndNoTick) {
  OpenCabinet();
  for (const Costume& c : Costumes()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wardrobe::StateOf(game_.Store(), c), 0);
    EXPECT_TRUE(On(Cell(c), "Locked"));
    EXPECT_FALSE(On(Cell(c), "Owned"));
    // Vampir comes with a milestone: no video button of its own.
    EXPECT_EQ(On(Cell(c), "Locked/Unlock"), c.placement != 0);
  }
  EXPECT_TRUE(Ticks().empty());
  EXPECT_EQ(HouseHeroines(), std::vector<std::string>{"DefaultWoman2"});
}

TEST_F(WardrobeScreensTest, WhicheverCostumeIsWornTheCabinetTicksOnlyIt) {
  for (const Costume& worn : Costumes()) {
    SCOPED_TRACE(worn.name);
    // A new start on a save with Goat and Bunny owned and this one worn.
    game_.Launch(5, [&](PrefStore& store) {
      for (const Costume& c : Costumes())
        c.key->Set(store, 0);
      wardrobe::Unlock(store, C("Goat"));
      wardrobe::Unlock(store, C("Bunny"));
      wardrobe::Unlock(store, worn);
    });
    OpenCabinet();
    EXPECT_EQ(Ticks(), std::vector<std::string>{worn.name});
    for (const Costume& c : Costumes()) {
      const bool owned = wardrobe::StateOf(game_.Store(), c) > 0;
      EXPECT_EQ(On(Cell(c), "Owned"), owned) << c.name;
      EXPECT_EQ(On(Cell(c), "Locked"), !owned) << c.name;
      EXPECT_EQ(On(Cell(c), "Owned/Wear"), owned && &c != &worn) << c.name;
    }
    // The house shows her in it, in one of her first two poses.
    EXPECT_EQ(HouseHeroines(), std::vector<std::string>{worn.name});
    const std::string state =
        game_.InHouse(std::string("Screen/Strip/People/Heroine/") + worn.name)
            ->Get<Animator>()
            ->CurrentState();
    const std::string prefix = worn.posePrefix;
    EXPECT_TRUE(state == prefix + "3" || state == prefix + "5") << state;
  }
}

TEST_F(WardrobeScreensTest, WearingAnOwnedCostumeStoresItAndClosesTheCabinetOnHer) {
  wardrobe::Unlock(game_.Store(), C("Military"));
  wardrobe::Unlock(game_.Store(), C("Cream"));
  OpenCabinet();
  ASSERT_TRUE(Tapped(*Cell(C("Military")).Find("Owned/Wear")));
  EXPECT_EQ(keys::Military.Get(game_.Store()), 2);
  EXPECT_EQ(keys::Cream.Get(game_.Store()), 1);
  EXPECT_FALSE(Cabinet().ActiveSelf());
  EXPECT_EQ(HouseHeroines(), std::vector<std::string>{"Military"});
  game_.Driver().StepSeconds(2.5);
  ViewObject& her = *game_.InHouse("Screen/Strip/People/Heroine/Military");
  EXPECT_NEAR(her.WorldPosition().x, 0, 60) << "the strip slid to her";

  // The one she wears already: the same states, and the cabinet closes.
  OpenCabinet();
  EXPECT_FALSE(On(Cell(C("Military")), "Owned/Wear"));
  ASSERT_TRUE(game_.GetEngine().CallOperation(Cabinet(), "CostumeCabinet.MilitarySelect"));
  game_.Driver().StepFrames(1);
  EXPECT_EQ(keys::Military.Get(game_.Store()), 2);
  EXPECT_EQ(keys::Cream.Get(game_.Store()), 1);
  EXPECT_FALSE(Cabinet().ActiveSelf());
}

TEST_F(WardrobeScreensTest, AnUnlockButtonChangesNothingUntilItsVideoHasPlayed) {
  wardrobe::Unlock(game_.Store(), C("Bunny"));
  OpenCabinet();
  ASSERT_TRUE(Tapped(*Cell(C("Cardy")).Find("Locked/Unlock")));
  EXPECT_EQ(AdController::idNew, 15);
  EXPECT_EQ(keys::Cardy.Get(game_.Store()), 0) << "the video is still playing";
  WatchVideo();
  EXPECT_EQ(keys::Cardy.Get(game_.Store()), 2);
  EXPECT_EQ(keys::Bunny.Get(game_.Store()), 1);
  EXPECT_EQ(keys::clothes(4).Get(game_.Store()), 1);
  EXPECT_EQ(Ticks(), std::vector<std::string>{"Cardy"});
  EXPECT_TRUE(On(Cell(C("Cardy")), "Owned"));
  EXPECT_TRUE(game_.Shown());
}

TEST_F(WardrobeScreensTest, HarleyOpensTheHouseOnlyAfterTheHousesNextLevelButton) {
  for (const int hands : {1, 2}) {
    SCOPED_TRACE(hands);
    house::Close(game_.GetEngine());
    keys::Hands.Set(game_.Store(), hands);
    AdController::Instance->AdNumber(24);
    game_.Driver().StepFrames(2);
    EXPECT_EQ(keys::Harley.Get(game_.Store()), 2);
    EXPECT_EQ(game_.Shown(), hands == 2);
  }
}

TEST_F(WardrobeScreensTest, SheWearsHerFreshLookOnceTheShowerPanelIsClosed) {
  game_.OpenHouse();
  EXPECT_EQ(HouseHeroines(), std::vector<std::string>{"DefaultWoman2"});
  house::Close(game_.GetEngine());
  OpenLevel(5);
  ViewObject& shower = *game_.GetEngine().FindWithTag("ShowerHolder")->Child(1);
  ASSERT_TRUE(shower.ActiveInHierarchy());
  ASSERT_TRUE(Tapped(*shower.Find("Card/Close")));
  EXPECT_FALSE(shower.ActiveSelf());
  EXPECT_EQ(keys::WomanDefault2.Get(game_.Store()), 1);
  game_.OpenHouse();
  EXPECT_EQ(HouseHeroines(), std::vector<std::string>{"DefaultWoman"});
}

// The barber's two buttons: the second one pressed plays the pair's
// animation, and closing stores that she has been.
TEST_F(WardrobeScreensTest, TheBarbersButtonsPlayTheirPairAndClosingIsStored) {
  struct Case {
    const char* first;
    const char* firstState;
    const char* second;
    const char* secondState;
  };
  for (const Case& c : {Case{"Left", "Hair", "Right", "Hair_MakeUp2"},
                        Case{"Right", "MakeUpBarber", "Left", "MakeUpBarber3"}}) {
    SCOPED_TRACE(c.first);
    OpenLevel(15);
    ViewObject& barber = *game_.GetEngine().FindWithTag("BarberHolder")->Child(1);
    ASSERT_TRUE(barber.ActiveInHierarchy());
    Animator& stage = *barber.Find("Card/Stage")->Get<Animator>();
    ASSERT_TRUE(Tapped(*barber.Find(std::string("Card/Stage/") + c.first)));
    EXPECT_EQ(stage.CurrentState(), c.firstState);
    game_.Driver().StepSeconds(2);
    ASSERT_TRUE(Tapped(*barber.Find(std::string("Card/Stage/") + c.second)));
    EXPECT_EQ(stage.CurrentState(), c.secondState);
    game_.Driver().StepSeconds(2);
    EXPECT_EQ(keys::DefaultWoman.Get(game_.Store()), 0);
    ASSERT_TRUE(Tapped(*barber.Find("Card/Stage/Done")));
    EXPECT_FALSE(barber.ActiveSelf());
    EXPECT_EQ(keys::DefaultWoman.Get(game_.Store()), 1);
    keys::DefaultWoman.Set(game_.Store(), 0);
  }
}

TEST_F(WardrobeScreensTest, ThePopUpOffersAskForTheirOwnVideos) {
  struct Case {
    int level;
    int offer;
    const IntKey* key;
  };
  for (const Case& c :
       {Case{19, 1, &keys::Military}, Case{23, 2, &keys::Uniform}, Case{29, 0, &keys::Bunny}}) {
    SCOPED_TRACE(c.level);
    OpenLevel(c.level);
    ViewObject& panel = *game_.GetEngine().FindWithTag("CostumePanel");
    ViewObject& offer = *panel.Child(c.offer);
    ASSERT_TRUE(offer.ActiveInHierarchy());
    game_.Driver().StepSeconds(2.5);  // past the last video's 2 s
    AdController::idNew = 0;
    ASSERT_TRUE(Tapped(*offer.Child(2)));
    EXPECT_EQ(AdController::idNew, 7 + c.offer);
    WatchVideo();
    EXPECT_EQ(c.key->Get(game_.Store()), 2);
    for (int i = 0; i < 3; ++i)
      EXPECT_FALSE(panel.Child(i)->ActiveSelf()) << i;
    EXPECT_TRUE(game_.Shown());
    EXPECT_EQ(HouseHeroines(), std::vector<std::string>{c.key->Name()});
    house::Close(game_.GetEngine());
  }
}

class OutfitProgressTest : public WardrobeScreensTest {
 protected:
  OutfitProgressTest() : WardrobeScreensTest(0) {}

  // Level 7, which shows the outfit progress at its start; the frames until
  // its first slot's count settles are counted.
  void Open() {
    game_.GetEngine().LoadScene(7);
    game_.Driver().StepFrames(1);
  }
  ViewObject& Panel() { return *game_.GetEngine().FindWithTag("ClotheHolder")->Child(1); }
  ViewObject& Slot(int k) { return *Panel().Find("Card/Slots/Slot" + std::to_string(k)); }
  std::string Percent(int k) { return Slot(k).Find("Percent")->Get<Text>()->text; }
  std::vector<int> SlotsShown() {
    std::vector<int> shown;
    for (int k = 0; k < 7; ++k) {
      if (Slot(k).ActiveSelf()) shown.push_back(k);
    }
    return shown;
  }
  // The texts the slot's count shows frame by frame until it stops.
  std::vector<std::string> CountUp(int k) {
    std::vector<std::string> texts;
    for (int frame = 0; frame < 200; ++frame) {
      const std::string text = Percent(k);
      if (texts.empty() || texts.back() != text) texts.push_back(text);
      game_.Driver().StepFrames(1);
    }
    return texts;
  }
  // Closed with its ✕ and opened again with the button it leaves.
  void LookAgain() {
    ASSERT_TRUE(Tapped(*Panel().Find("Card/Close")));
    ASSERT_FALSE(Panel().ActiveSelf());
    ASSERT_TRUE(Tapped(*game_.GetEngine().FindWithTag("ClotheHolder")->Child(0)));
    ASSERT_TRUE(Panel().ActiveInHierarchy());
  }
};

TEST_F(OutfitProgressTest, TheFirstShowingTakesSixteenStepsTheSeventhOpensTheOffer) {
  Open();
  const std::vector<std::string> first = CountUp(0);
  ASSERT_EQ(SlotsShown(), std::vector<int>{0});
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), "%16");
  // "%1" … "%16", one a frame: 32-bit steps of 0.01 stay just below 0.15.
  EXPECT_EQ(first.size() - (first.front() == "%0" ? 1 : 0), 16u);
  ASSERT_TRUE(keys::WhichClothe.Has(game_.Store()));
  EXPECT_EQ(keys::WhichClothe.Get(game_.Store()), 0);
  for (int showing = 2; showing <= 6; ++showing) {
    LookAgain();
    CountUp(0);
    EXPECT_FALSE(Panel().Find("Card/Fills/Fill0")->ActiveSelf()) << showing;
  }
  LookAgain();
  const std::vector<std::string> seventh = CountUp(0);
  EXPECT_NE(std::find(seventh.begin(), seventh.end(), "%100"), seventh.end());
  EXPECT_EQ(seventh.back(), "%0") << "the slot starts over";
  ViewObject& offer = *Panel().Find("Card/Fills/Fill0");
  ASSERT_TRUE(offer.ActiveInHierarchy());

  // Its video wins the meat dress: the progress moves on and the house shows it.
  ASSERT_TRUE(Tapped(offer));
  EXPECT_EQ(AdController::idNew, 23);
  EXPECT_EQ(keys::FromInter.Get(game_.Store()), 1);
  WatchVideo();
  EXPECT_EQ(keys::Meat.Get(game_.Store()), 2);
  EXPECT_EQ(keys::clothes(0).Get(game_.Store()), 1);
  EXPECT_EQ(SlotsShown(), std::vector<int>{1});
  EXPECT_TRUE(game_.Shown());
  EXPECT_EQ(HouseHeroines(), std::vector<std::string>{"Meat"});
}

TEST_F(OutfitProgressTest, TheStartShowsTheLastSlotOnlyWhileItsCostumeIsToWin) {
  struct Case {
    int whichClothe;  // -1: absent
    int won;          // the slot already won, or -1
    std::vector<int> shown;
  };
  for (const Case& c : {Case{-1, -1, {0}}, Case{3, -1, {3}}, Case{2, 2, {}}, Case{9, -1, {}}}) {
    SCOPED_TRACE(c.whichClothe);
    for (int k = 0; k < 7; ++k)
      keys::clothes(k).Set(game_.Store(), k == c.won ? 1 : 0);
    if (c.whichClothe >= 0) {
      keys::WhichClothe.Set(game_.Store(), c.whichClothe);
    } else {
      game_.Store().DeleteKey(keys::WhichClothe.Name());
    }
    Open();
    game_.Driver().StepFrames(2);
    EXPECT_EQ(SlotsShown(), c.shown);
  }
}

TEST_F(OutfitProgressTest, WithEverySlotWonNoSlotShows) {
  for (int k = 0; k < 7; ++k)
    keys::clothes(k).Set(game_.Store(), 1);
  Open();
  game_.Driver().StepFrames(2);
  EXPECT_TRUE(SlotsShown().empty());
  EXPECT_TRUE(Panel().Find("Card/AllWon")->ActiveInHierarchy());
}

}  // namespace
}  // namespace fenomen
