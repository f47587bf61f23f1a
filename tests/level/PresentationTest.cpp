/*
 * Tests the small presentation behaviours on fixture scenes with round numbers, so that exact
 * positions, scales and event lines can be checked. The base fixture runs one game at a fixed
 * frame length and records its analytics; Begin launches at a scene, Go moves on to another within
 * the same launch, and the saved values stay in the store across both. The widgets fixture adds a
 * scene holding one of each widget and enters it before every test. Screen fitting and follower
 * rounding are plain calculations and run without a game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "followers/FollowerFormat.h"
#include "level/Dot2.h"
#include "level/RatioOptimizer.h"
#include "level/TextThrow.h"
#include "level/Trends.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Image.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "state/Keys.h"
#include "support/TestGame.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One small level file for every scene of a 13-scene list (0 the splash):
// level analytics, a trends board with the behaviour's own settings, a
// pointer, two one-time tips sharing one number, the player's card and the
// language switch over eight languages.
class PresentationTest : public ::testing::Test {
 protected:
  // Options is static because it is called before any member exists. The sink comes out of the
  // game's driver, so the game must be declared, and therefore built, first.
  PresentationTest() : game_(Options()), sink_(Driver().RecordAnalytics()) {}

  static test::TestGameOptions Options() {
    test::TestGameOptions options;
    options.assetsDir = test::TestGame::Fixture("presentation");
    // With every frame the same length, a wait always covers the same number of frames and the
    // tweens land on repeatable values.
    options.frameSeconds = Time::kFixedStep;
    return options;
  }

  HeadlessDriver& Driver() { return game_.Driver(); }
  Engine& GetEngine() { return game_.GetEngine(); }
  PrefStore& Store() { return game_.Store(); }
  ViewObject& At(const std::string& path) {
    ViewObject* object = Driver().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  // A failed ASSERT leaves only the function it stands in, so after a failed launch the calling
  // test would carry on.
  void Begin(int index) {
    ASSERT_TRUE(Driver().Start(index));
    Driver().StepFrames(1);
  }
  // Also used with the index that is already active: the scene is then built afresh while the
  // store keeps its values.
  void Go(int index) {
    GetEngine().LoadScene(index);
    Driver().StepFrames(2);
    ASSERT_EQ(GetEngine().ActiveSceneIndex(), index);
  }
  std::vector<std::string> Progressions() { return sink_.Lines("ProductAnalytics", "Progression"); }
  std::vector<std::string> Attributions() {
    return sink_.Lines("AttributionTracker", "TrackEvent");
  }

  test::TestGame game_;
  RecordingAnalyticsSink& sink_;
};

std::string Progression(const char* status, const std::string& partOne,
                        const std::string& partTwo) {
  // Whole lines are compared, so the order of the keys matters. Start, World01 and Level4Started
  // give ProductAnalytics.Progression
  // {"status":"Start","partOne":"World01","partTwo":"Level4Started"}.
  return std::string(R"(ProductAnalytics.Progression {"status":")") + status + R"(","partOne":")" +
         partOne + R"(","partTwo":")" + partTwo + R"("})";
}

TEST_F(PresentationTest, ALevelStartsOnceAndEndsOnceButEveryEndIsAttributed) {
  Begin(0);
  EXPECT_THAT(Progressions(), IsEmpty()) << "the splash is no level";
  EXPECT_FALSE(Store().HasKey("Level0Started"));

  Go(4);
  EXPECT_THAT(Progressions(), ElementsAre(Progression("Start", "World01", "Level4Started")));
  // This stored mark is what keeps a later visit to level 4 from reporting a second start.
  EXPECT_EQ(Store().GetInt("Level4Started"), 1);
  EXPECT_THAT(Attributions(), IsEmpty()) << "leaving the splash is no level's end";

  sink_.Clear();
  Go(5);
  // The order is part of the check: the level being left reports its end before the new one
  // reports its start.
  EXPECT_THAT(Progressions(), ElementsAre(Progression("Complete", "World01", "Level4Completed"),
                                          Progression("Start", "World01", "Level5Started")));
  EXPECT_EQ(Attributions().size(), 1u);
  EXPECT_THAT(Attributions()[0], ::testing::HasSubstr("w4k9pz"));

  // Level 4 again: no second start or completion, but its end is attributed.
  Go(4);
  // Cleared only after arriving, so that the end of level 5 is not counted. What remains is the
  // second end of level 4 and the first start of level 6.
  sink_.Clear();
  Go(6);
  EXPECT_THAT(Progressions(), ElementsAre(Progression("Start", "World01", "Level6Started")));
  EXPECT_EQ(Attributions().size(), 1u);
}

TEST_F(PresentationTest, ALevelLeftUnderAVideoOrReplacedByARestartIsNoCompletion) {
  struct Case {
    const char* what;
    int evetFlow;
    int videoReward;
  };
  const Case cases[] = {{"left while a video is on screen", 1, 0},
                        {"replaced by a rewarded restart", 0, 1}};
  // Moves on with every case, from level 2 to level 3, because both share one store and a
  // completion mark from the first case could hide a mistake in the second.
  int level = 2;
  for (const Case& c : cases) {
    Begin(level);
    sink_.Clear();
    // Set after the scene has started and before it is left. A starting scene clears the first of
    // the two, so setting them any earlier would test nothing.
    keys::EvetFlow.Set(Store(), c.evetFlow);
    keys::VideoReward.Set(Store(), c.videoReward);
    // Loading the same level again is enough to end it, which is the moment when a completion
    // would be reported.
    GetEngine().LoadScene(level);
    Driver().StepFrames(2);
    EXPECT_THAT(Attributions(), IsEmpty()) << c.what;
    EXPECT_FALSE(Store().HasKey("Level" + std::to_string(level) + "Completed")) << c.what;
    EXPECT_EQ(keys::VideoReward.Get(Store()), 0) << c.what << ": cleared as the scene went";
    EXPECT_EQ(keys::EvetFlow.Get(Store()), 0) << c.what << ": the next scene starts clear";
    ++level;
  }
}

TEST_F(PresentationTest, AQuitInALevelIsNoCompletion) {
  Begin(3);
  sink_.Clear();
  GetEngine().Quit();
  // What the quit leaves on stage goes without a word.
  GetEngine().LoadScene(4);
  Driver().StepFrames(2);
  EXPECT_THAT(Attributions(), IsEmpty());
  EXPECT_FALSE(Store().HasKey("Level3Completed"));
}

TEST(RatioOptimizerTest, EachScreenShapeTakesItsBandsFactorAndTheGapsKeepTheScale) {
  RatioOptimizer fit;
  fit.ipad = 0.7f;
  fit.low = 0.8f;
  fit.standart = 0.9f;
  fit.tight = 1.1f;
  fit.xsTight = 1.2f;
  struct Case {
    float width;
    float height;
    // Empty means that the shape falls in no band and the current scale is to be left alone.
    std::optional<float> factor;
  };
  // The limits 1.5, 1.7 and 2.1 belong to no band, while exactly 2.0 does get a factor. Sizes such
  // as 1080x1620 are chosen to hit a limit, so changing a comparison from less-than to
  // less-or-equal shows up here.
  const Case cases[] = {
      {1536, 2048, 0.7f},          // 1.33
      {1080, 1620, std::nullopt},  // exactly 1.5
      {1080, 1728, 0.8f},          // 1.6
      {1080, 1836, std::nullopt},  // exactly 1.7
      {1080, 1920, 0.9f},          // 1.78
      {1080, 2155, std::nullopt},  // 1.995
      {1080, 2160, 1.1f},          // exactly 2.0
      {1080, 2268, std::nullopt},  // exactly 2.1
      {1080, 2322, 1.2f},          // 2.15
      {1080, 2400, std::nullopt},  // 2.22
  };
  for (const Case& c : cases) {
    // The ratio is height over width: 1728 / 1080 = 1.6 gives the low factor 0.8.
    EXPECT_EQ(fit.FactorFor(c.height / c.width), c.factor) << c.width << "x" << c.height;
  }
}

TEST_F(PresentationTest, TheFitFollowsTheWindowAsItIsResized) {
  Begin(1);
  ViewObject& content = At("/Canvas/Content");
  // 1920 / 1080 is 1.78 and takes 0.9; the next size, 2160 / 1080 = 2.0, takes 1.1. No scene is
  // loaded in between, so the fit has to notice the new size by itself.
  GetEngine().SetScreenSize({1080, 1920});
  Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(content.localScale.x, 0.9f);
  GetEngine().SetScreenSize({1080, 2160});
  Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(content.localScale.x, 1.1f);
  // 2400 / 1080 is 2.22, beyond the last band, so the 1.1 from the size before must remain.
  GetEngine().SetScreenSize({1080, 2400});
  Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(content.localScale.x, 1.1f) << "a screen taller than the table keeps its scale";
  EXPECT_FLOAT_EQ(content.localScale.y, 1.1f);
}

TEST_F(PresentationTest, TheFirstOfTwoOneTimeObjectsEverShownStays) {
  Begin(1);
  EXPECT_TRUE(At("/Canvas/TipA").ActiveSelf());
  EXPECT_EQ(Store().GetInt("OnceCustomTip"), 1);
  // No frame is stepped after this. The tip has to look up its number and switch itself off while
  // it is being activated.
  At("/Canvas/TipB").SetActive(true);
  EXPECT_FALSE(At("/Canvas/TipB").ActiveSelf()) << "the second shares the first's number";

  Go(2);
  EXPECT_FALSE(At("/Canvas/TipA").ActiveSelf()) << "shown once for the life of the save";
  // A new launch on the same store, so the tip stays hidden because of the saved mark and not
  // because of anything held in memory.
  game_.Relaunch();
  Begin(1);
  EXPECT_FALSE(At("/Canvas/TipA").ActiveSelf());
}

TEST(FollowerRoundedTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float count;
    const char* text;
  };
  // Exact halves go to the even number: 2.5M becomes 2M, but 3.5M becomes 4M. One follower more
  // than a half, 1500001, rounds up as usual. A larger unit starts only above its limit, so
  // 1000000 still reads 1000K and 1000 stays 1000.
  const Case cases[] = {
      {2500000, "2M"}, {3500000, "4M"}, {1500001, "2M"}, {2499999, "2M"}, {1000000, "1000K"},
      {2500, "2K"},    {3500, "4K"},    {1000, "1000"},  {999, "999"},    {0, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FollowerRounded(c.count), c.text) << c.count;
}

TEST_F(PresentationTest, ThePlayersCardShowsHerHandleAndRoundFollowersEachTimeItOpens) {
  Begin(1);
  // Both values are stored before the card is activated, because it reads them as it opens.
  keys::Nickname.Set(Store(), "luna");
  keys::Follower.Set(Store(), 2500000);
  At("/Canvas/Card").SetActive(true);
  EXPECT_EQ(At("/Canvas/Card/Name").Get<Text>()->text, "@luna");
  EXPECT_EQ(At("/Canvas/Card/Count").Get<Text>()->text, "2M+ FOLLOWER");
  // Closed and opened again so that the new count is read; the fresh half, 3.5M, rounds up where
  // 2.5M rounded down.
  At("/Canvas/Card").SetActive(false);
  keys::Follower.Set(Store(), 3500000);
  At("/Canvas/Card").SetActive(true);
  EXPECT_EQ(At("/Canvas/Card/Count").Get<Text>()->text, "4M+ FOLLOWER");
}

TEST_F(PresentationTest, TheLanguageSwitchGoesRoundEveryLanguageAndBack) {
  Begin(1);
  Localisation& languages = GetEngine().Services().Languages();
  const std::vector<std::string> list = languages.AvailableLanguages();
  ASSERT_EQ(list.size(), 8u);
  const std::string first = languages.SelectedLanguage();
  std::vector<std::string> seen;
  // One press for each language. The language is noted after the press, so the starting one comes
  // last in the list.
  for (std::size_t i = 0; i < list.size(); ++i) {
    ASSERT_TRUE(Driver().Click("/Canvas/Language").Clicked());
    seen.push_back(languages.SelectedLanguage());
  }
  EXPECT_EQ(languages.SelectedLanguage(), first) << "eight presses come back";
  // Sorting both lists leaves the order open but still catches a language that was skipped or came
  // twice.
  std::vector<std::string> sorted = seen;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> expected = list;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected) << "each language once";

  // Selected past the switch itself, so a switch that counted its own presses would go on from the
  // wrong language.
  ASSERT_TRUE(languages.Select("de"));
  Go(2);
  EXPECT_EQ(At("/Canvas/Language/Label").Get<Text>()->text, "Deutsch");
  ASSERT_TRUE(Driver().Click("/Canvas/Language").Clicked());
  EXPECT_EQ(languages.SelectedLanguage(), "it") << "the next after the one selected elsewhere";
  EXPECT_EQ(At("/Canvas/Language/Label").Get<Text>()->text, "Italiano")
      << "each language in its own name";
}

// The trends with the behaviour's own settings: thrown to 90, 73 and 56
// under a header at 110; as a preview they fade and the button comes back.
TEST_F(PresentationTest, TheTrendsAreThrownThenAPreviewFadesAndTheButtonComesBack) {
  Begin(4);
  ViewObject& header = At("/Canvas/Trends/Header");
  ViewObject& button = At("/Canvas/TrendsButton");
  std::vector<ViewObject*> texts;
  for (const char* name : {"T0", "T1", "T2"})
    texts.push_back(&At(std::string("/Canvas/Trends/") + name));
  // Where the texts wait before they are thrown; after the preview they have to be back at this
  // height.
  EXPECT_FLOAT_EQ(texts[0]->localPosition.x, -130);
  EXPECT_FLOAT_EQ(texts[0]->localPosition.y, -10);
  EXPECT_FLOAT_EQ(header.localPosition.x, -135);

  Driver().StepSeconds(1.6);
  EXPECT_FLOAT_EQ(header.localPosition.y, 110);
  // The steps are 17: 90, 90 - 17 = 73 and 73 - 17 = 56. The S objects beside the texts have to
  // land at the same heights.
  const float landed[] = {90, 73, 56};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(texts[i]->localPosition.y, landed[i]) << i;
    EXPECT_FLOAT_EQ(At("/Canvas/Trends/S" + std::to_string(i)).localPosition.y, landed[i]) << i;
    EXPECT_FLOAT_EQ(texts[i]->Get<Text>()->color.a, 1) << i;
  }

  // 3 s during which the trends stay readable, then 1.2 s for the fade of texts and images.
  Driver().StepSeconds(3.0 + 1.2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(texts[i]->Get<Text>()->color.a, 0) << i << " faded";
    EXPECT_FLOAT_EQ(At("/Canvas/Trends/S" + std::to_string(i)).Get<Image>()->color.a, 0) << i;
  }
  Driver().StepSeconds(1.6);
  EXPECT_FLOAT_EQ(button.localPosition.x, -95);
  EXPECT_FLOAT_EQ(texts[0]->localPosition.y, -10) << "back where they are thrown from";

  // The reward of the trends video reveals them for good.
  ASSERT_TRUE(trends::LookTrends(GetEngine()));
  Driver().StepSeconds(0.6);
  EXPECT_FLOAT_EQ(button.localPosition.x, -190);
  Driver().StepSeconds(1.5 + 3 + 1);
  EXPECT_FLOAT_EQ(texts[0]->Get<Text>()->color.a, 1) << "no longer a preview";
  // The second throw starts from 100 instead of 90, so the third text lands at 100 - 34 = 66 and
  // not at 56.
  EXPECT_FLOAT_EQ(texts[2]->localPosition.y, 100 - 2 * 17) << "thrown from the reset height";
  Driver().StepSeconds(0.35);
  // Read in the middle of a pulse, so any clear distance from 1 will do; the second text must not
  // pulse at all.
  EXPECT_LT(texts[0]->localScale.x, 0.99f) << "the first trend pulses on the first levels";
  EXPECT_FLOAT_EQ(texts[1]->localScale.x, 1);
}

TEST_F(PresentationTest, TheTrendsButtonReportsAndOnlyLevelsUpToNinePulse) {
  // Level 10 is the first one past the limit. The trends are revealed just as on level 4, yet
  // after 8 s the first text must still have its plain scale.
  Begin(10);
  sink_.Clear();
  ASSERT_TRUE(Driver().Click("/Canvas/TrendsButton").Clicked());
  EXPECT_THAT(Progressions(),
              ElementsAre(Progression("Start", "Trends", "Level_10_Trends_Clicked")));
  ASSERT_TRUE(trends::LookTrends(GetEngine()));
  Driver().StepSeconds(8);
  EXPECT_FLOAT_EQ(At("/Canvas/Trends/T0").localScale.x, 1);
}

TEST_F(PresentationTest, WithoutTrendsOnStageTheRewardFindsNothingToReveal) {
  Begin(1);
  // A frame passes after the removal, so that the board is gone before the reward looks for it.
  GetEngine().Destroy(At("/Canvas/Trends"));
  Driver().StepFrames(1);
  EXPECT_FALSE(trends::LookTrends(GetEngine()));
}

TEST_F(PresentationTest, ThePointerBouncesFromWhereItStoodAndGoesBackThereWhenHidden) {
  Begin(1);
  ViewObject& hand = At("/Canvas/Hand");
  Driver().StepSeconds(1.2);
  // The pointer notes its own place, 50, before it begins to bounce; hiding it later depends on
  // that value.
  EXPECT_FLOAT_EQ(Dot2::instance->startPos.y, 50);
  Driver().StepSeconds(0.25 + 0.5);
  EXPECT_GT(hand.localPosition.y, 60) << "bouncing up by its move amount";
  EXPECT_LE(hand.localPosition.y, 90);
  hand.SetActive(false);
  // Checked without stepping a frame: the return to 50 happens while the object is being switched
  // off.
  EXPECT_FLOAT_EQ(hand.localPosition.y, 50);
  // A tween left running would go on moving the hidden hand away from its place.
  EXPECT_FALSE(Dot2::instance->moveleft.IsActive());
  EXPECT_TRUE(GetEngine().GetLog().Contains("Disabled"));
}

// The widgets scene: a feed of its own texts, a rising "+N", the four
// pointer kinds and a pointer of several calls, a late "no thanks", a story's
// two choices, a first-sight badge, a note opened and closed, a pair of
// answers that shrink away and a turning sunburst.
class PresentationWidgetsTest : public PresentationTest {
 protected:
  static constexpr int kWidgets = 13;
  // Launches on the splash and then moves on, so when a test begins the widgets scene is only the
  // two frames old that Go has stepped.
  void SetUp() override {
    Begin(0);
    Go(kWidgets);
  }
  float Y(const std::string& path) { return At(path).localPosition.y; }
};

TEST_F(PresentationWidgetsTest, TheFeedThrowsItsOwnTextsThenClimbsStepByStepUntilTheSceneEnds) {
  // Both boards hold trend texts in one scene, so this fails if the feed gathers texts from
  // outside its own children.
  EXPECT_FLOAT_EQ(Y("/Canvas/LevelTrend"), 600) << "another board's text is not the feed's";
  EXPECT_FLOAT_EQ(At("/Canvas/Feed/T0").localPosition.x, -100);
  EXPECT_FLOAT_EQ(Y("/Canvas/Feed/T2"), -10) << "waiting where the scene put the start";
  // 1.5 s in all: half a second of lead, three throws 0.3 s apart and 0.1 s of margin. The texts
  // then stand 15 apart at 100, 85 and 70.
  Driver().StepSeconds(0.5 + 3 * 0.3 + 0.1);
  EXPECT_FLOAT_EQ(Y("/Canvas/Feed/T0"), 100);
  EXPECT_FLOAT_EQ(Y("/Canvas/Feed/T1"), 85);
  EXPECT_FLOAT_EQ(Y("/Canvas/Feed/T2"), 70);
  EXPECT_FLOAT_EQ(Y("/Canvas/Feed"), -200) << "still for betweenGo";

  // Then 15 up every 0.3 s, in whole steps, and never pulled back by the
  // last step's tween.
  Driver().StepSeconds(3 - 0.1 + 0.05);
  float last = Y("/Canvas/Feed");
  EXPECT_FLOAT_EQ(last, -185);
  int steps = 0;
  // 150 frames are 3 s, and at a step every 0.3 s that makes ten. Nine is accepted as well, since
  // the last one may fall just past the end.
  for (int frame = 0; frame < 150; ++frame) {
    Driver().StepFrames(1);
    const float now = Y("/Canvas/Feed");
    if (now != last) {
      // Compared frame by frame, so a gliding move, or one pulled back halfway, would show up as a
      // difference other than 15.
      EXPECT_FLOAT_EQ(now - last, 15) << "frame " << frame;
      ++steps;
    }
    last = now;
  }
  EXPECT_GE(steps, 9) << "about ten steps in 3 s";
  EXPECT_LE(steps, 10);

  // Asked again, it throws once more and the running climb goes on.
  ASSERT_TRUE(GetEngine().CallOperation(At("/Canvas/Feed"), "TextThrowPure.LookTrends"));
  Driver().StepSeconds(0.5 + 0.2 + 0.05);
  EXPECT_FLOAT_EQ(Y("/Canvas/Feed/T0"), 55) << "lower than the last throw";
  EXPECT_GT(Y("/Canvas/Feed"), last);
}

TEST_F(PresentationWidgetsTest, TheRisingTextHopsThenRestsAndStartsOverEachTimeItIsShown) {
  Driver().StepSeconds(0.3);
  // Each hop is 10 high: from 100 to 110 here, and to 120 only once the rest is over.
  EXPECT_FLOAT_EQ(Y("/Canvas/Plus"), 110);
  Driver().StepSeconds(0.8);  // 1.1 s: the hop, then a whole second of rest
  EXPECT_FLOAT_EQ(Y("/Canvas/Plus"), 110);
  Driver().StepSeconds(0.4);
  EXPECT_FLOAT_EQ(Y("/Canvas/Plus"), 120);

  At("/Canvas/Plus").SetActive(false);
  // Time that passes while the text is hidden must not count; otherwise it would reappear further
  // up than 100.
  Driver().StepSeconds(2);
  At("/Canvas/Plus").SetActive(true);
  EXPECT_FLOAT_EQ(Y("/Canvas/Plus"), 100) << "back where it first stood";
  Driver().StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Y("/Canvas/Plus"), 110) << "and rising again";
}

TEST_F(PresentationWidgetsTest, EachPointerKindAndAPointerOfSeveralCallsPlayOnTheirOwn) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the three small readers below capture nothing.
    // It lets one table check height, sideways position and scale alike.
    float (*value)(const ViewObject&);
    float from;
    float to;
    bool forever;  // back and forth, else once and stay
  };
  const auto y = [](const ViewObject& o) { return o.localPosition.y; };
  const auto x = [](const ViewObject& o) { return o.localPosition.x; };
  const auto scale = [](const ViewObject& o) { return o.localScale.x; };
  // Move appears twice because it travels on both axes at once: x rises from 10 to 40 while y
  // falls from 20 to -40.
  const Case cases[] = {{"Yoyo", scale, 1, 1.5f, true},
                        {"UpDown", y, 20, 60, true},
                        {"Move", x, 10, 40, false},
                        {"Move", y, 20, -40, false},
                        {"Scale", scale, 2, 2.5f, false}};
  // 1.5 s of every frame: a 0.5 s tween goes there and, if forever, back.
  std::vector<std::vector<float>> seen(std::size(cases));
  // Every frame is recorded, since the turning point lasts only a moment and a few chosen samples
  // could miss it.
  for (int frame = 0; frame < 75; ++frame) {
    Driver().StepFrames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      seen[i].push_back(cases[i].value(At(std::string("/Canvas/Pointers/") + cases[i].name)));
    }
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::vector<float>& v = seen[i];
    const bool up = c.to > c.from;
    // Kept as a position in the list and not just a value, because the way back is searched from
    // there on. The resting value at the start would otherwise pass for a return.
    const auto far =
        up ? std::max_element(v.begin(), v.end()) : std::min_element(v.begin(), v.end());
    // Allows 1% of the distance plus a little for rounding: for UpDown, from 20 to 60, that is
    // 0.42.
    EXPECT_NEAR(*far, c.to, 0.01f * std::abs(c.to - c.from) + 0.02f)
        << c.name << " reaches its end";
    const float last = v.back();
    if (c.forever) {
      const auto back = up ? std::min_element(far, v.end()) : std::max_element(far, v.end());
      EXPECT_NEAR(*back, c.from, 0.05f * std::abs(c.to - c.from)) << c.name << " comes back";
    } else {
      EXPECT_FLOAT_EQ(last, c.to) << c.name << " stays";
    }
    // Linear: about a quarter of the time (0.12 s) is a quarter of the way.
    const float quarter = c.from + (c.to - c.from) * 0.24f;
    EXPECT_NEAR(v[4], quarter, 0.05f * std::abs(c.to - c.from)) << c.name << " eases linearly";
  }
  EXPECT_TRUE(At("/Canvas/Pointers/Ring").ActiveSelf()) << "the scene's calls ran";
  EXPECT_GT(At("/Canvas/Pointers/Ring").localScale.x, 1.0f) << "and its pulse plays";
  EXPECT_FLOAT_EQ(Y("/Canvas/Pointers/Many"), 0) << "instead of its own kind";
}

TEST_F(PresentationWidgetsTest, TheLaterButtonsComeAfterTheirTimerOrTheFirstAtOnceWhenAsked) {
  At("/Canvas/Offer").SetActive(true);
  // The two waits, 1.4 s and then 0.2 s more, lie on either side of the timer, so both a button
  // that comes too early and one that comes too late fail.
  Driver().StepSeconds(1.4);
  EXPECT_FALSE(At("/Canvas/Offer/Later").ActiveSelf());
  EXPECT_FALSE(At("/Canvas/Offer/Close").ActiveSelf());
  Driver().StepSeconds(0.2);
  EXPECT_TRUE(At("/Canvas/Offer/Later").ActiveSelf());
  EXPECT_TRUE(At("/Canvas/Offer/Close").ActiveSelf());

  // Reloads the scene to get an offer whose timer has not run; opening at once is then checked
  // without any time passing.
  Go(kWidgets);
  At("/Canvas/Offer").SetActive(true);
  ASSERT_TRUE(GetEngine().CallOperation(At("/Canvas/Offer"), "OpenLater.OpenNow"));
  EXPECT_TRUE(At("/Canvas/Offer/Later").ActiveSelf());
  EXPECT_FALSE(At("/Canvas/Offer/Close").ActiveSelf()) << "only the first";
}

TEST_F(PresentationWidgetsTest,
       AWrongChoiceFadesAndBringsItsBubbleAndTheNextButtonTheRightOnlyClears) {
  ASSERT_TRUE(Driver().Click("/Canvas/Story/Wrong").Clicked());
  // The bubbles change with the press itself, before any frame is stepped; only the fade and the
  // next button take time.
  EXPECT_FALSE(At("/Canvas/Story/Question").ActiveSelf()) << "the bubble it covered goes";
  EXPECT_TRUE(At("/Canvas/Story/Reply").ActiveSelf());
  EXPECT_FALSE(Driver().Click("/Canvas/Story/Wrong").Clicked()) << "pressed once";
  // 0.45 s and then 0.1 s more lie on either side of the half second after which the next button
  // appears.
  Driver().StepSeconds(0.45);
  EXPECT_LT(At("/Canvas/Story/Wrong").Get<Image>()->color.a, 0.1f) << "\"ButtonFade\" played";
  EXPECT_FALSE(At("/Canvas/Story/Next").ActiveSelf());
  Driver().StepSeconds(0.1);
  EXPECT_TRUE(At("/Canvas/Story/Next").ActiveSelf()) << "half a second later";

  // The first choice has changed the bubbles, so the right one is tried on a freshly loaded scene.
  Go(kWidgets);
  ASSERT_TRUE(Driver().Click("/Canvas/Story/Right").Clicked());
  Driver().StepSeconds(1);
  EXPECT_FALSE(At("/Canvas/Story/Question").ActiveSelf());
  EXPECT_FALSE(At("/Canvas/Story/Reply").ActiveSelf()) << "the right choice only clears";
  EXPECT_FALSE(At("/Canvas/Story/Next").ActiveSelf());
  EXPECT_TRUE(Driver().Click("/Canvas/Story/Right").Clicked()) << "and stays pressable";
}

TEST_F(PresentationWidgetsTest, TheBadgeShowsAtTheFirstSightOnly) {
  EXPECT_TRUE(At("/Canvas/Row/New").ActiveSelf());
  // Showing the badge stores the mark at once, so every later load of the scene finds it set, as
  // the two reloads below confirm.
  EXPECT_EQ(keys::disable.Get(Store()), 1);
  Go(kWidgets);
  EXPECT_FALSE(At("/Canvas/Row/New").ActiveSelf());
  Go(kWidgets);
  EXPECT_FALSE(At("/Canvas/Row/New").ActiveSelf());
}

TEST_F(PresentationWidgetsTest, TheNoteOpensAndClosesByItsButtons) {
  EXPECT_FALSE(At("/Canvas/Note").ActiveSelf());
  // The second round shows that closing leaves the note ready to be opened again.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Driver().Click("/Canvas/Help").Clicked()) << round;
    EXPECT_TRUE(At("/Canvas/Note").ActiveSelf()) << round;
    ASSERT_TRUE(Driver().Click("/Canvas/Note/Close").Clicked()) << round;
    EXPECT_FALSE(At("/Canvas/Note").ActiveSelf()) << round;
  }
}

TEST_F(PresentationWidgetsTest, AnAnswerShrinksItselfAndTheOtherAway) {
  ASSERT_TRUE(Driver().Click("/Canvas/Answers/Yes").Clicked());
  // After 0.1 s the other answer is partway down; after 0.25 s in all both have reached zero. One
  // is read on x and the other on y, so both directions are covered.
  Driver().StepSeconds(0.1);
  EXPECT_GT(At("/Canvas/Answers/No").localScale.x, 0);
  EXPECT_LT(At("/Canvas/Answers/No").localScale.x, 1);
  Driver().StepSeconds(0.15);
  EXPECT_FLOAT_EQ(At("/Canvas/Answers/Yes").localScale.x, 0);
  EXPECT_FLOAT_EQ(At("/Canvas/Answers/No").localScale.y, 0);
}

TEST_F(PresentationWidgetsTest, TheSunburstTurnsAtItsSpeedOnGameTime) {
  const float before = At("/Canvas/Rays").localRotation;
  Driver().StepSeconds(2);
  // 60 degrees in 2 s is 30 per second. At 0.02 s a frame turns it by 0.6, so the tolerance allows
  // for about one frame more or less.
  EXPECT_NEAR(At("/Canvas/Rays").localRotation - before, 60, 0.7f);
  // The driver goes on stepping frames, but at scale 0 no game time passes, so a sunburst driven
  // by real time would give itself away here.
  GetEngine().SetTimeScale(0);
  const float frozen = At("/Canvas/Rays").localRotation;
  Driver().StepSeconds(1);
  EXPECT_FLOAT_EQ(At("/Canvas/Rays").localRotation, frozen) << "a frozen game is frozen";
}

}  // namespace
}  // namespace fenomen
