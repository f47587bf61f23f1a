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
  PresentationTest() : game_(Options()), sink_(Driver().RecordAnalytics()) {}

  static test::TestGameOptions Options() {
    test::TestGameOptions options;
    options.assetsDir = test::TestGame::Fixture("presentation");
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
  void Begin(int index) {
    ASSERT_TRUE(Driver().Start(index));
    Driver().StepFrames(1);
  }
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
  return std::string(R"(ProductAnalytics.Progression {"status":")") + status + R"(","partOne":")" +
         partOne + R"(","partTwo":")" + partTwo + R"("})";
}

TEST_F(PresentationTest, ALevelStartsOnceAndEndsOnceButEveryEndIsAttributed) {
  Begin(0);
  EXPECT_THAT(Progressions(), IsEmpty()) << "the splash is no level";
  EXPECT_FALSE(Store().HasKey("Level0Started"));

  Go(4);
  EXPECT_THAT(Progressions(), ElementsAre(Progression("Start", "World01", "Level4Started")));
  EXPECT_EQ(Store().GetInt("Level4Started"), 1);
  EXPECT_THAT(Attributions(), IsEmpty()) << "leaving the splash is no level's end";

  sink_.Clear();
  Go(5);
  EXPECT_THAT(Progressions(), ElementsAre(Progression("Complete", "World01", "Level4Completed"),
                                          Progression("Start", "World01", "Level5Started")));
  EXPECT_EQ(Attributions().size(), 1u);
  EXPECT_THAT(Attributions()[0], ::testing::HasSubstr("w4k9pz"));

  // Level 4 again: no second start or completion, but its end is attributed.
  Go(4);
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
  int level = 2;
  for (const Case& c : cases) {
    Begin(level);
    sink_.Clear();
    keys::EvetFlow.Set(Store(), c.evetFlow);
    keys::VideoReward.Set(Store(), c.videoReward);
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
    std::optional<float> factor;
  };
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
    EXPECT_EQ(fit.FactorFor(c.height / c.width), c.factor) << c.width << "x" << c.height;
  }
}

TEST_F(PresentationTest, TheFitFollowsTheWindowAsItIsResized) {
  Begin(1);
  ViewObject& content = At("/Canvas/Content");
  GetEngine().SetScreenSize({1080, 1920});
  Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(content.localScale.x, 0.9f);
  GetEngine().SetScreenSize({1080, 2160});
  Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(content.localScale.x, 1.1f);
  GetEngine().SetScreenSize({1080, 2400});
  Driver().StepFrames(1);
  EXPECT_FLOAT_EQ(content.localScale.x, 1.1f) << "a screen taller than the table keeps its scale";
  EXPECT_FLOAT_EQ(content.localScale.y, 1.1f);
}

TEST_F(PresentationTest, TheFirstOfTwoOneTimeObjectsEverShownStays) {
  Begin(1);
  EXPECT_TRUE(At("/Canvas/TipA").ActiveSelf());
  EXPECT_EQ(Store().GetInt("OnceCustomTip"), 1);
  At("/Canvas/TipB").SetActive(true);
  EXPECT_FALSE(At("/Canvas/TipB").ActiveSelf()) << "the second shares the first's number";

  Go(2);
  EXPECT_FALSE(At("/Canvas/TipA").ActiveSelf()) << "shown once for the life of the save";
  game_.Relaunch();
  Begin(1);
  EXPECT_FALSE(At("/Canvas/TipA").ActiveSelf());
}

TEST(FollowerRoundedTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float count;
    const char* text;
  };
  const Case cases[] = {
      {2500000, "2M"}, {3500000, "4M"}, {1500001, "2M"}, {2499999, "2M"}, {1000000, "1000K"},
      {2500, "2K"},    {3500, "4K"},    {1000, "1000"},  {999, "999"},    {0, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FollowerRounded(c.count), c.text) << c.count;
}

TEST_F(PresentationTest, ThePlayersCardShowsHerHandleAndRoundFollowersEachTimeItOpens) {
  Begin(1);
  keys::Nickname.Set(Store(), "luna");
  keys::Follower.Set(Store(), 2500000);
  At("/Canvas/Card").SetActive(true);
  EXPECT_EQ(At("/Canvas/Card/Name").Get<Text>()->text, "@luna");
  EXPECT_EQ(At("/Canvas/Card/Count").Get<Text>()->text, "2M+ FOLLOWER");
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
  for (std::size_t i = 0; i < list.size(); ++i) {
    ASSERT_TRUE(Driver().Click("/Canvas/Language").Clicked());
    seen.push_back(languages.SelectedLanguage());
  }
  EXPECT_EQ(languages.SelectedLanguage(), first) << "eight presses come back";
  std::vector<std::string> sorted = seen;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> expected = list;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected) << "each language once";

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
  EXPECT_FLOAT_EQ(texts[0]->localPosition.x, -130);
  EXPECT_FLOAT_EQ(texts[0]->localPosition.y, -10);
  EXPECT_FLOAT_EQ(header.localPosition.x, -135);

  Driver().StepSeconds(1.6);
  EXPECT_FLOAT_EQ(header.localPosition.y, 110);
  const float landed[] = {90, 73, 56};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(texts[i]->localPosition.y, landed[i]) << i;
    EXPECT_FLOAT_EQ(At("/Canvas/Trends/S" + std::to_string(i)).localPosition.y, landed[i]) << i;
    EXPECT_FLOAT_EQ(texts[i]->Get<Text>()->color.a, 1) << i;
  }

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
  EXPECT_FLOAT_EQ(texts[2]->localPosition.y, 100 - 2 * 17) << "thrown from the reset height";
  Driver().StepSeconds(0.35);
  EXPECT_LT(texts[0]->localScale.x, 0.99f) << "the first trend pulses on the first levels";
  EXPECT_FLOAT_EQ(texts[1]->localScale.x, 1);
}

TEST_F(PresentationTest, TheTrendsButtonReportsAndOnlyLevelsUpToNinePulse) {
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
  GetEngine().Destroy(At("/Canvas/Trends"));
  Driver().StepFrames(1);
  EXPECT_FALSE(trends::LookTrends(GetEngine()));
}

TEST_F(PresentationTest, ThePointerBouncesFromWhereItStoodAndGoesBackThereWhenHidden) {
  Begin(1);
  ViewObject& hand = At("/Canvas/Hand");
  Driver().StepSeconds(1.2);
  EXPECT_FLOAT_EQ(Dot2::instance->startPos.y, 50);
  Driver().StepSeconds(0.25 + 0.5);
  EXPECT_GT(hand.localPosition.y, 60) << "bouncing up by its move amount";
  EXPECT_LE(hand.localPosition.y, 90);
  hand.SetActive(false);
  EXPECT_FLOAT_EQ(hand.localPosition.y, 50);
  EXPECT_FALSE(Dot2::instance->moveleft.IsActive());
  EXPECT_TRUE(GetEngine().GetLog().Contains("Disabled"));
}

}  // namespace
}  // namespace fenomen
