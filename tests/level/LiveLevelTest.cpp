/*
 * Plays the live stream level and its board in a running game, by clicking buttons, stepping
 * frames and reading back the scene and the saved keys. In the stream tests a level is opened, its
 * board closed and answers tapped; votes arrive over many frames, so a check must wait until a
 * gain has played out. The board tests open the ranking on an ordinary level and follow how the
 * save changes its rivals and bar length from one opening, or one launch, to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsGame.h"
#include "followers/Follower.h"
#include "level/LiveLevel.h"
#include "level/LiveManager.h"
#include "level/NewInter.h"
#include "platform/core/Button.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"
#include "support/TestGame.h"

namespace fenomen {
namespace {

constexpr int kLiveLevel = 27;  // a live row of the level table
// An answer's gain: 2 s, then one vote a frame for 150 frames.
constexpr double kGainSeconds = 2 + 150.0 / 60 + 0.1;

// The real game at 60 frames a second, so a gain of one vote a frame plays
// out before the stream moves on.
class LiveLevelTest : public ::testing::Test {
 protected:
  // The frame length matters: at 1/60 s a gain of 150 votes takes 2.5 s, and the waits in these
  // tests are computed from that.
  LiveLevelTest() : game_(nlohmann::json::object(), "", 1.0 / 60) {}

  // Must run before Live() is used, and may run again in the same game to restart the stream. It
  // returns void because GoogleTest's ASSERT macros need that.
  void OpenLive() {
    game_.OpenLevel(kLiveLevel);
    ASSERT_NE(LiveManager::instance.Get(), nullptr);
    // The fame ranking and the live board open first; a player closes them.
    if (Follower* board = Follower::instance.Get()) board->HidePanel();
    ASSERT_TRUE(game_.Driver().Click("/LiveStream/LiveBoard/Card/GoLive").Clicked());
    game_.Driver().StepFrames(1);
  }
  // Dereferences the current instance, so a live level has to be open.
  LiveManager& Live() { return *LiveManager::instance; }

  // The answer button that calls `op` ("OpenGirlSing", "OpenEat", ...).
  ViewObject* ButtonCalling(const std::string& op) {
    // Buttons are found by the operation they call, not by position or label, so the tests don't
    // depend on which side an answer stands. The first match wins, and null means no button calls
    // it.
    for (const Ref<ViewObject>* b :
         {&Live().button1, &Live().button2, &Live().button3, &Live().button4, &Live().button5}) {
      const Button* button = (*b)->Get<Button>();
      for (const Call& call : button->onClick) {
        if (call.op == "LiveManager." + op) return b->Get();
      }
    }
    return nullptr;
  }
  // True only if a button calls `op` and the click landed on it; a missing button and a refused
  // click both give false.
  bool Tap(const std::string& op) {
    ViewObject* button = ButtonCalling(op);
    return button != nullptr && game_.Driver().Click(button->Path()).Clicked();
  }
  bool Shown(const std::string& path) {
    ViewObject* o = game_.Driver().Find(path);
    // An object under a hidden parent counts as not shown, even if it is active itself, and so
    // does a missing path.
    return o != nullptr && o->ActiveInHierarchy();
  }

  test::AdsGame game_;
};

// The expected state of LiveManager. A stream starts at red 30, blue 25, bar 500 and correct 0. A
// right answer adds 150 to red and to the bar; a wrong one adds 150 to blue and takes 150 off the
// bar.
struct Votes {
  int red;
  int blue;
  int bar;
  int correct;
};

// `taps` and `after` are read with the same index, so they need the same length.
struct Stream {
  const char* name;
  std::vector<std::string> taps;  // the answers in order; "Push" is the video
  std::vector<Votes> after;       // once each tap's gain has played out
  bool sheWins;
};

TEST_F(LiveLevelTest, EachAnswerMovesTheBarsByItsVotesAndTheWinnerIsShownBeforeTheNextLevel) {
  // The push adds 250 to red, 500 to the bar and 1 to correct: after a wrong answer, red goes 30
  // to 280 and the bar 350 to 850. In these rows she wins exactly when red ends above blue.
  const std::vector<Stream> streams = {
      {"both right", {"OpenGirlSing", "GirlMaid"}, {{180, 25, 650, 1}, {330, 25, 800, 2}}, true},
      {"both wrong: the rival wins",
       {"OpenMakeup", "OpenEat"},
       {{30, 175, 350, 0}, {30, 325, 200, 0}},
       false},
      {"wrong then right",
       {"OpenMakeup", "GirlMaid"},
       {{30, 175, 350, 0}, {180, 175, 500, 1}},
       true},
      {"the push after a wrong first answer wins",
       {"OpenMakeup", "Push"},
       {{30, 175, 350, 0}, {280, 175, 850, 1}},
       true},
      {"the push after a right one",
       {"OpenGirlSing", "Push"},
       {{180, 25, 650, 1}, {430, 25, 1150, 2}},
       true},
  };
  for (const Stream& stream : streams) {
    SCOPED_TRACE(stream.name);
    OpenLive();
    const PrefStore& store = game_.Store();
    // Read anew for each stream, since all streams share one game and one save. The last checks of
    // the loop compare against them to show that a stream leaves these keys alone.
    const int gold = keys::Gold.Get(store);
    const int levelNumber = keys::LevelNumber.Get(store);
    const float followers = keys::Follower.Get(store);
    EXPECT_EQ(Live().redNumber, 30);
    EXPECT_EQ(Live().blueNumber, 25);
    EXPECT_EQ(Live().barSize, 500);
    // The position is the bar's centre, so the left edge is half a width to its left. To keep it
    // in place, a bar that widens by 150 has to move 75 to the right.
    const float left = Live().redBar->localPosition.x - Live().redBar->size.x / 2;

    for (std::size_t i = 0; i < stream.taps.size(); ++i) {
      const std::string& tap = stream.taps[i];
      if (tap == "Push") {
        ASSERT_TRUE(Tap("WatchVideo"));
        game_.Driver().StepFrames(1);
        // The tap only brings up the rewarded video; the votes come after it has been watched to
        // the end.
        ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
        game_.WatchToTheEnd();
        // The push: one frame, then two bar units a frame for 250 frames.
        game_.Driver().StepSeconds(252.0 / 60);
      } else {
        ASSERT_TRUE(Tap(tap)) << tap;
        // A second tap in the same moment, on the other side, counts nothing.
        for (const char* other : {"OpenGirlSing", "OpenMakeup", "GirlMaid", "OpenEat"}) {
          // The result is ignored on purpose: whether the click lands or not, the votes checked
          // below must be those of the first tap alone.
          if (other != tap) Tap(other);
        }
        game_.Driver().StepSeconds(kGainSeconds);
      }
      const Votes& v = stream.after[i];
      EXPECT_EQ(Live().redNumber, v.red) << tap;
      EXPECT_EQ(Live().blueNumber, v.blue) << tap;
      EXPECT_EQ(Live().barSize, v.bar) << tap;
      EXPECT_EQ(Live().correctNumber, v.correct) << tap;
      EXPECT_EQ(Live().redBar->size, (Vec2{static_cast<float>(v.bar), 105}));
      EXPECT_FLOAT_EQ(Live().redBar->localPosition.x - Live().redBar->size.x / 2, left)
          << "the red bar grows from its left edge";
      // Only the first answer leads on to another question; after the second one the stream is
      // decided.
      if (i == 0) {
        EXPECT_TRUE(Shown("/LiveStream/Answers/Button3")) << "the second question is on";
        EXPECT_FALSE(Shown("/LiveStream/Answers/Button1"));
      }
    }
    // The result shows 2 s after the last answer (after the push's gain).
    ASSERT_TRUE(game_.Driver().StepUntil(
        [&] {
          return Shown("/LiveStream/Results/WinGirl") || Shown("/LiveStream/Results/LoseGirl");
        },
        3));
    // The four pictures work in pairs: WinGirl with LoseMan, or LoseGirl with WinMan. Checking all
    // four also catches both results being shown at once.
    EXPECT_EQ(Shown("/LiveStream/Results/WinGirl"), stream.sheWins);
    EXPECT_EQ(Shown("/LiveStream/Rival/LoseMan"), stream.sheWins);
    EXPECT_EQ(Shown("/LiveStream/Rival/WinMan"), !stream.sheWins);
    EXPECT_EQ(Shown("/LiveStream/Results/LoseGirl"), !stream.sheWins);
    // The stream moves on to scene 28 by itself; the next round of the loop then opens level 27
    // again.
    ASSERT_TRUE(game_.Driver().StepUntil(
        [&] { return game_.GetEngine().ActiveSceneIndex() == kLiveLevel + 1; }, 3.2));
    EXPECT_EQ(keys::Gold.Get(store), gold) << "a stream pays no level gold";
    EXPECT_EQ(keys::LevelNumber.Get(store), levelNumber);
    EXPECT_EQ(keys::Follower.Get(store), followers);
  }
}

// Walks one stream through its stages and tries the reward in each: without a stream, before the
// first answer, and after the second. The gift is tested in between, while the second question is
// on.
TEST_F(LiveLevelTest, ThePushPaysOnlyDuringTheSecondQuestionAndTheGiftOnce) {
  EXPECT_FALSE(live::RewardButton(game_.GetEngine())) << "no stream on stage";
  OpenLive();
  EXPECT_TRUE(live::RewardButton(game_.GetEngine()));
  EXPECT_EQ(Live().correctNumber, 0) << "a reward before the first answer pays nothing";
  ASSERT_TRUE(Tap("OpenGirlSing"));
  game_.Driver().StepSeconds(3);

  // The octopus's gift: 100 gold once, the gold text left as it was.
  ASSERT_TRUE(Shown("/LiveStream/Octopus"));
  const int gold = keys::Gold.Get(game_.Store());
  const std::string shown = game_.GetEngine().FindWithTag("GoldText")->Get<Text>()->text;
  ViewObject* octopus = game_.Driver().Find("/LiveStream/Octopus");
  ASSERT_TRUE(game_.Driver().Click("/LiveStream/Octopus/Thanks").Clicked());
  // Called straight after the click, with no frame between, so a double tap is covered as well as
  // the later reopening. Three attempts in all must pay 100 once.
  game_.GetEngine().CallOperation(*octopus, "OctopusLive.CloseAndGiveGold");
  EXPECT_FALSE(octopus->ActiveSelf());
  octopus->SetActive(true);  // shown again, tapped again
  game_.GetEngine().CallOperation(*octopus, "OctopusLive.CloseAndGiveGold");
  game_.Driver().StepFrames(1);
  EXPECT_FALSE(octopus->ActiveSelf());
  EXPECT_EQ(keys::Gold.Get(game_.Store()), gold + 100);
  EXPECT_EQ(game_.GetEngine().FindWithTag("GoldText")->Get<Text>()->text, shown);

  ASSERT_TRUE(Tap("OpenEat"));
  // A tap on the push as it shrinks away, and a call that gets through anyway.
  Tap("WatchVideo");
  Live().WatchVideo(LiveManager::kRewardPlacement);
  game_.Driver().StepFrames(1);
  EXPECT_EQ(game_.Screen().card, AdScreen::Card::None) << "no video for a decided stream";
  Live().RewardButton();
  game_.Driver().StepSeconds(kGainSeconds);
  // One right and one wrong answer leave 500 + 150 - 150 = 500. A counted push would have made it
  // 2 correct and a bar of 1000.
  EXPECT_EQ(Live().correctNumber, 1);
  EXPECT_EQ(Live().barSize, 500);
}

TEST_F(LiveLevelTest, TheFeedPanelsCountersRunUpFromNothingInTheirOwnSteps) {
  game_.OpenLevel(12);
  ViewObject* panel = game_.GetEngine().Instantiate("TiktokPanel", nullptr);
  ASSERT_NE(panel, nullptr);
  struct Counter {
    const char* path;
    int minStep, maxStep;  // maxStep not included
    int last = 0;
    int steps = 0;
  };
  Counter counters[] = {{"Stats/Likes/Count", 100, 1000},
                        {"Stats/Comments/Count", 50, 300},
                        {"Stats/Shares/Count", 5, 150}};
  // 180 frames are 3 s. With the extra frame a step takes 7, 13 or 19 frames, which gives 180 / 7
  // = 25, 180 / 13 = 13 and 180 / 19 = 9 whole steps.
  for (int frame = 0; frame < 180; ++frame) {
    game_.Driver().StepFrames(1);
    for (Counter& c : counters) {
      const int value = std::stoi(panel->Find(c.path)->Get<Text>()->text);
      // An unchanged text is no step. As the smallest step is above 0, a real step always changes
      // the number.
      if (value == c.last) continue;
      EXPECT_GE(value - c.last, c.minStep) << c.path;
      EXPECT_LT(value - c.last, c.maxStep) << c.path;
      c.last = value;
      ++c.steps;
    }
  }
  // A step every 0.1 s, 0.2 s and 0.3 s, each with a frame after it.
  EXPECT_EQ(counters[0].steps, 25);
  EXPECT_EQ(counters[1].steps, 13);
  EXPECT_EQ(counters[2].steps, 9);
}

// --- the live board ----------------------------------------------------------

class LiveBoardTest : public ::testing::Test {
 protected:
  // The members below are already built when this body runs, so Launch can use game_.
  LiveBoardTest() { Launch(); }

  // On an ordinary level, which waits for its answer as long as the test
  // needs.
  void Launch() {
    ASSERT_TRUE(game_.Driver().Start(12));
    // Sets board_ anew, which is why a Relaunch has to be followed by Launch before the board is
    // used.
    board_ = game_.GetEngine().Instantiate("LiveBoard", nullptr);
    ASSERT_NE(board_, nullptr);
    game_.Driver().StepSeconds(2);  // the ranking glides its rows
  }
  // Shows the same board object again. The frame in between lets it be hidden for a moment, so
  // that showing it counts as a new opening.
  void Reopen() {
    board_->SetActive(false);
    game_.Driver().StepFrames(1);
    board_->SetActive(true);
    game_.Driver().StepSeconds(2);
  }
  NewInter& Board() { return *board_->Get<NewInter>(); }
  std::string Label(const char* row) {
    return board_->Find(std::string("Card/Rows/") + row + "/Count")->Get<Text>()->text;
  }
  // The fill is the horizontal scale: 1 is a full bar.
  float Bar(const char* row) {
    return board_->Find(std::string("Card/Rows/") + row + "/Bar")->localScale.x;
  }
  // The rows from first place down, by where they stand.
  std::vector<std::string> Ranking() {
    std::vector<std::string> order;
    for (const Vec2& place : Board().posMove) {
      for (const auto& row : board_->Find("Card/Rows")->Children()) {
        // Positions are compared exactly, so a row still gliding would be missing from the result.
        // Launch and Reopen wait 2 s for that reason.
        if (row->localPosition == place) order.push_back(row->Name());
      }
    }
    return order;
  }

  test::TestGame game_{[] {
    test::TestGameOptions o;
    o.setUpGame = true;
    o.echo = LogLevel::Error;
    return o;
  }()};
  ViewObject* board_ = nullptr;
};

TEST_F(LiveBoardTest, TheFirstOpeningCreatesTheRivalsAndLaterOnesGrowThemFromTheSave) {
  PrefStore& store = game_.Store();
  const int famousRasko = keys::rasko.Get(store);
  EXPECT_FLOAT_EQ(Board().maxFillNumber, 15000000) << "no \"Fill\" stored: 15,000,000";
  EXPECT_FALSE(keys::Fill.Has(store));
  EXPECT_EQ(Label("GirlNormal"), "500.0K");
  EXPECT_EQ(Label("GirlBlonde"), "4.82M");
  EXPECT_EQ(Label("Tovi"), "2.00M");
  EXPECT_EQ(Label("Rasko"), "10.00M");
  EXPECT_EQ(Label("You"), "0");
  EXPECT_EQ(keys::girlNormal.Get(store), 500000);
  EXPECT_EQ(keys::girlBlonde.Get(store), 4820000);
  EXPECT_EQ(keys::tovi.Get(store), 2000000);
  EXPECT_EQ(keys::rasko2.Get(store), 10000000);
  EXPECT_THAT(Ranking(), testing::ElementsAre("Rasko", "GirlBlonde", "Tovi", "GirlNormal", "You"));
  EXPECT_FLOAT_EQ(Bar("Rasko"), 10.0f / 15);

  // A later launch reads them back and grows each within the scene's range.
  Follower::SetLiveCount(store, 3000000);
  game_.Relaunch();
  Launch();
  const int min = Board().topTenMinAfter;
  const int max = Board().topTenMaxAfter;
  ASSERT_LT(min, max);
  const std::pair<const IntKey*, int> grown[] = {{&keys::girlNormal, 500000},
                                                 {&keys::girlBlonde, 4820000},
                                                 {&keys::tovi, 2000000},
                                                 {&keys::rasko2, 10000000}};
  // Growth is at least min and less than max, counted from the stored value and not from zero.
  for (const auto& [key, before] : grown) {
    EXPECT_GE(key->Get(game_.Store()), before + min) << key->Name();
    EXPECT_LT(key->Get(game_.Store()), before + max) << key->Name();
  }
  EXPECT_EQ(Label("You"), "3.00M");
  EXPECT_EQ(Ranking()[0], "Rasko");
  // Third place also needs tovi, grown from 2M, to stay below 3M.
  EXPECT_EQ(Ranking()[2], "You") << "3M passes tovi's 2M and the grown lina";
  EXPECT_EQ(keys::rasko.Get(game_.Store()), famousRasko)
      << "the fame ranking's rasko is another key";
}

TEST_F(LiveBoardTest, AFullBarWidensByOneStepAtEachOpening) {
  PrefStore& store = game_.Store();
  struct Opening {
    float followers;
    float fill;  // after the opening
  };
  // The bar starts at 15M and widens by 5M when the followers are past it, once per opening. 16M
  // gives 20M, then stays. 31M needs three openings, 25M, 30M and 35M, and then stays.
  for (const Opening o :
       {Opening{16000000, 20000000}, Opening{16000000, 20000000}, Opening{31000000, 25000000},
        Opening{31000000, 30000000}, Opening{31000000, 35000000}, Opening{31000000, 35000000}}) {
    Follower::SetLiveCount(store, o.followers);
    Reopen();
    EXPECT_FLOAT_EQ(Board().maxFillNumber, o.fill) << o.followers;
    EXPECT_FLOAT_EQ(keys::Fill.Get(store), o.fill) << o.followers;
    // 16M of 20M fills 0.8 of the bar, while 31M of 25M is held at 1.
    EXPECT_FLOAT_EQ(Bar("You"), std::min(1.0f, o.followers / o.fill)) << "never past full";
  }
  game_.Relaunch();
  Launch();
  // The launch is one more opening, but 31M is below 35M, so the value shown is the stored one,
  // unwidened.
  EXPECT_FLOAT_EQ(Board().maxFillNumber, 35000000) << "the widened bar is kept";
}

}  // namespace
}  // namespace fenomen
