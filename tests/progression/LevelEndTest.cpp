/*
 * Checks the panel at the end of a level: the road of ten circles, the multiplier needle and the
 * chapter bar. The fixture starts a level, sets CurrentLevel, opens the panel and lets three
 * seconds pass, so each test begins with the panel settled. The road follows the stored
 * CurrentLevel. The needle is stopped and placed by hand, because the zone it entered last decides
 * the gold that a tap on the multiplier pays.
 */
#include <gtest/gtest.h>

#include <string>

#include "house/HouseGame.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "progression/CollisionIndicator.h"
#include "progression/LevelRoad.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::HouseGame;

constexpr const char* kPanel = "/Canvas/Progress/LevelEnd/Panel";

// A level whose end panel is open with "CurrentLevel" as given.
class LevelEndGame : public HouseGame {
 public:
  // CurrentLevel has to be set before the panel opens; the road tests leave the level played at 20
  // and vary this key alone.
  explicit LevelEndGame(int currentLevel, int level = 20) : HouseGame(level) {
    keys::CurrentLevel.Set(Store(), currentLevel);
    EXPECT_TRUE(road::OpenLevelEnd(GetEngine()));
    Driver().StepSeconds(3);
  }
  ViewObject& Find(const std::string& path) {
    ViewObject* o = Driver().Find(std::string(kPanel) + "/" + path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  ViewObject& Road(int index) { return Find("RoadCard/Roads/Road" + std::to_string(index)); }
  ViewObject& Circle(int road, int i) { return *Road(road).Find("Circs/Circ" + std::to_string(i)); }
  // A passed circle is recognised by the colour of its first child, which differs from the default
  // Color{}; the next circle by its third child being on.
  bool Passed(int road, int i) { return Circle(road, i).Child(0)->Get<Image>()->color != Color{}; }
  bool MarkedNext(int road, int i) { return Circle(road, i).Child(2)->ActiveSelf(); }

  ViewObject& Needle() { return Find("Side/Multiplier/Meter/Needle"); }
  CollisionIndicator& Indicator() { return *Needle().Get<CollisionIndicator>(); }
  // The needle stopped over local y (the zones' frame).
  void HoldNeedleAt(float y) {
    // With the animator stopped the y set here stays; the frames after it let the indicator notice
    // the zones.
    Needle().Get<Animator>()->SetSpeed(0);
    Needle().localPosition.y = y;
    Driver().StepFrames(2);
  }
};

TEST(LevelEndTest, ATenthLevelFillsItsWholeRoadAndMarksNoNextCircle) {
  LevelEndGame game(20);
  EXPECT_TRUE(game.Road(2).ActiveSelf());
  EXPECT_FALSE(game.Road(1).ActiveSelf());
  EXPECT_FALSE(game.Road(0).ActiveSelf());
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(game.Passed(2, i)) << i;
    EXPECT_FALSE(game.MarkedNext(2, i)) << i;
  }
}

TEST(LevelEndTest, TheRoadOfALevelShowsItsPlaceAndTheNextCircle) {
  struct Case {
    int level;
    int road;
    int passed;
  };
  // Passed circles are the level's last digit: 105 passes 5, and circle 5 is next. The road is not
  // level / 10, as 105 stands on road 16.
  for (const Case c : {Case{1, 0, 1}, Case{9, 0, 9}, Case{11, 1, 1}, Case{105, 16, 5}}) {
    LevelEndGame game(c.level);
    SCOPED_TRACE(c.level);
    EXPECT_TRUE(game.Road(c.road).ActiveSelf());
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(game.Passed(c.road, i), i < c.passed) << i;
      EXPECT_EQ(game.MarkedNext(c.road, i), i == c.passed) << i;
    }
  }
}

TEST(LevelEndTest, AGhostCircleHandsItsNextMarkOn) {
  LevelEndGame game(9);
  ViewObject& panel = *game.Driver().Find(kPanel);
  // Closing and reopening makes the road draw itself again with the tag in place. At level 9
  // circle 9 would otherwise carry the next mark.
  panel.SetActive(false);
  game.Circle(0, 9).SetTag("Ghost");
  panel.SetActive(true);
  game.Driver().StepSeconds(3);
  EXPECT_FALSE(game.MarkedNext(0, 9));
}

TEST(LevelEndTest, TheNeedlePaysTheZoneItStartedToOverlapLast) {
  LevelEndGame game(20);
  const auto shown = [&] { return game.Find("Side/Multiplier/Actions/Amount").Get<Text>()->text; };
  struct Step {
    float y;
    int gold;
  };
  // Down in zone 2, up to the edge it shares with zone 3, over 3 and 4, and
  // back through 3.
  for (const Step s :
       {Step{-126, 100}, Step{-67, 150}, Step{-8, 150}, Step{110, 200}, Step{-8, 150}}) {
    // Each step starts from where the last one left the needle, and the order matters: 110 pays
    // 200 because zone 4 was entered last, and -8 on the way back pays 150 again.
    game.HoldNeedleAt(s.y);
    EXPECT_EQ(game.Indicator().tempGold, s.gold) << s.y;
    EXPECT_EQ(shown(), std::to_string(s.gold)) << s.y;
  }
}

TEST(LevelEndTest, TheMultiplierPaysTheZoneUnderTheNeedleAtTheTap) {
  LevelEndGame game(20);
  game.SetGold(0);
  game.HoldNeedleAt(-8);
  ViewObject& tap = game.Find("Side/Multiplier/Actions");
  // The level's own pop-ups close first, with the back key.
  ClickResult result;
  for (int i = 0; i < 4; ++i) {
    result = game.Click(tap);
    if (result.outcome != ClickOutcome::Blocked) break;
    game.GetEngine().GetInput().PressBack();
    game.Driver().StepFrames(2);
  }
  ASSERT_TRUE(result.Clicked()) << (result.blocker ? result.blocker->Path() : "");
  // The needle moves on over zone 4 while the video plays: the tap's zone pays.
  game.HoldNeedleAt(110);
  game.Driver().StepSeconds(5);
  EXPECT_EQ(game.Gold(), 150);
  EXPECT_TRUE(game.Find("Side/Multiplier/Blasts/GoldBlast").ActiveSelf());
  EXPECT_FALSE(tap.ActiveSelf()) << "one multiplier per level";
  EXPECT_EQ(game.EventsWith("\"Level_20_Indicator_Clicked\""), 1);
  // A second report of the same video pays nothing more.
  ASSERT_TRUE(road::RewardTake(game.GetEngine()));
  game.Driver().StepFrames(1);
  EXPECT_EQ(game.Gold(), 150);
}

TEST(LevelEndTest, TheChapterBarShowsTheStageOfTheLevelAndHidesPastTheSixthChapter) {
  {
    LevelEndGame game(25, 25);
    EXPECT_TRUE(game.Find("RoadCard/Chapter").ActiveSelf());
    EXPECT_TRUE(game.Find("RoadCard/Chapter/Mid/C4").ActiveSelf());
    EXPECT_TRUE(game.Find("RoadCard/Chapter/MidRadar").ActiveSelf());
    EXPECT_TRUE(game.Find("RoadCard/Chapter/SlideBottom").ActiveSelf());
    EXPECT_FALSE(game.Find("RoadCard/Chapter/SlideUp").ActiveSelf());
  }
  {
    LevelEndGame game(56, 56);
    EXPECT_FALSE(game.Find("RoadCard/Chapter").ActiveSelf());
  }
}

}  // namespace
}  // namespace fenomen
