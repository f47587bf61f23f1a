/*
 * Checks which gift bar a level shows for a follower count and how that bar fills. The game is
 * started with followers, the last answer and the marks of bars already shown in its store, since
 * the choice is made as the level begins. A shown bar then moves in steps, frame by frame, up to
 * the player's place in the band, and a full one turns on its sparkle and the milestone marker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "house/HouseGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "progression/GiftBars.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::HouseGame;

// A level started after an answer (1 right, 2 wrong) with the given
// followers and gift bar keys.
class GiftBarGame : public HouseGame {
 public:
  GiftBarGame(float followers, int answer, std::vector<int> barsSet = {})
      : HouseGame(5, [=](PrefStore& store) {
          keys::Follower.Set(store, followers);
          keys::Answer.Set(store, answer);
          for (const int n : barsSet)
            keys::Bar(n).Set(store, 1);
        }) {}

  ViewObject& Bar(int index) {
    return *Driver().Find("/Canvas/Progress/GiftBars/Bar" + std::to_string(index));
  }
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (int i = 0; i < 14; ++i) {
      if (Bar(i).ActiveSelf()) shown.push_back(i);
    }
    return shown;
  }
};

TEST(GiftBarTest, ThePlayersBandShowsItsBarOnceAndHidesTheBarsBelow) {
  {
    GiftBarGame game(60000, 1);
    EXPECT_EQ(game.Shown(), std::vector<int>{2});
    EXPECT_EQ(keys::Bar(2).Get(game.Store()), 1);
    EXPECT_EQ(keys::Bar(3).Get(game.Store()), 0);
  }
  {
    // The mark on bar 3 also rules out bar 2, the one 60,000 followers would get.
    GiftBarGame game(60000, 1, {3});
    EXPECT_TRUE(game.Shown().empty()) << "a band already passed shows nothing";
  }
  {
    GiftBarGame game(25000000, 1);
    EXPECT_TRUE(game.Shown().empty()) << "past the last band";
  }
}

TEST(GiftBarTest, AfterAWrongAnswerOnlyTheLevelFlowChoosesTheBar) {
  // The same 60,000 followers as above: the answer 2 alone keeps the bar closed until OpenBar is
  // called.
  GiftBarGame game(60000, 2);
  EXPECT_TRUE(game.Shown().empty());
  giftBars::OpenBar(game.GetEngine());
  EXPECT_EQ(game.Shown(), std::vector<int>{2});
  giftBars::CloseBars(game.GetEngine());
  EXPECT_TRUE(game.Shown().empty());
}

TEST(GiftBarTest, ABarFillsTwoPercentAStepToItsPlaceInTheBand) {
  // Halfway from 15,000 to 50,000.
  GiftBarGame game(32500, 1);
  ViewObject& bar = game.Bar(1);
  ASSERT_TRUE(bar.ActiveSelf());
  const Text& percent = *bar.Find("Percent")->Get<Text>();
  std::vector<std::string> shown;
  // Text is recorded when it changes, so frames between steps add nothing. 17,500 of 35,000 is
  // 0.5, which 2% steps reach in 25; 200 frames leave room for that.
  for (int frame = 0; frame < 200; ++frame) {
    game.Driver().StepFrames(1);
    if (shown.empty() || shown.back() != percent.text) shown.push_back(percent.text);
  }
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[1], "02");
  EXPECT_EQ(shown[2], "04");
  EXPECT_EQ(shown.back(), "50");
  EXPECT_EQ(shown.size(), 26u) << "the starting text and 25 steps";
  EXPECT_FLOAT_EQ(bar.Find("Fill")->Get<Image>()->fillAmount, 0.5f);
  EXPECT_FALSE(bar.Find("Sparkle")->ActiveSelf()) << "not full";
}

TEST(GiftBarTest, AFullBarPlaysItsGiftAndShowsTheMarker) {
  GiftBarGame game(49999, 1);
  // 34,999 of 35,000 is just short of full, yet the bar is expected to end at a fill of 1 and
  // "100".
  ViewObject& bar = game.Bar(1);
  ViewObject& marker = *game.Driver().Find("/Canvas/Progress/MileEntry/Marker");
  keys::Mile(1).Set(game.Store(), 0.0f);  // nothing left to claim
  // Switched off by hand, so finding it on at the end shows that the full bar did it.
  marker.SetActive(false);
  // A bar keeps its fill between showings; four seconds of steps take it on
  // from there.
  bar.Find("Fill")->Get<Image>()->SetFill(0.9f);
  game.Driver().StepSeconds(5);
  EXPECT_EQ(bar.Find("Percent")->Get<Text>()->text, "100");
  EXPECT_FLOAT_EQ(bar.Find("Fill")->Get<Image>()->fillAmount, 1);
  EXPECT_TRUE(bar.Find("Sparkle")->ActiveSelf());
  EXPECT_TRUE(marker.ActiveSelf());
}

}  // namespace
}  // namespace fenomen
