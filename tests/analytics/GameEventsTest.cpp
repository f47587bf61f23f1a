/*
 * Checks the exact analytics lines sent by level answers, the nickname panel and the opening of
 * the tutorial house. Each test moves to a scene, clears the recording and triggers one action, so
 * the lines compared are those of that action. Whether a repeated answer is reported again depends
 * on a flag kept in the store for each level and kind of answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelChoice.h"
#include "level/LevelScenes.h"
#include "platform/services/RecordingAnalyticsSink.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;

constexpr int kIntro = 58;
constexpr int kTutorialHouse = 59;

// Builds the line as the recording prints it, so the order of the fields and the spacing must
// match exactly.
std::string Progression(const std::string& partOne, const std::string& partTwo) {
  return R"(ProductAnalytics.Progression {"status":"Start","partOne":")" + partOne +
         R"(","partTwo":")" + partTwo + R"("})";
}
std::string Design(const std::string& id) {
  return R"(ProductAnalytics.Design {"eventId":")" + id + R"("})";
}

// The events the level, nickname and tutorial scenes send, read from a
// recording of the real services.
class GameEventsTest : public test::LevelScenes {
 protected:
  // The driver belongs to the base class and exists by now, so recording begins before a test
  // opens its first scene.
  GameEventsTest() : sink_(Driver().RecordAnalytics()) {}

  // Answers the level with one button and waits for the next scene.
  void Answer(int index, const char* button, const char* leftOutcome) {
    Go(index);
    if (leftOutcome != nullptr) {
      // Set after the level has loaded, because it changes the object in that scene; the next
      // visit has to set it again.
      Driver().Find("/Canvas")->Get<LevelChoice>()->leftOutcome = leftOutcome;
    }
    ASSERT_TRUE(Driver().Click(std::string("/Canvas/") + button).Clicked());
    ASSERT_TRUE(StepUntilSceneChanges(6.0));
  }

  RecordingAnalyticsSink& sink_;
};

TEST_F(GameEventsTest, EachAnswerIsReportedAsOftenAsItsKindSays) {
  struct Case {
    const char* what;
    int index;
    const char* button;
    const char* leftOutcome;  // null: the fixture's own (right Clothes, left Fail)
    const char* name;
    const char* flag;  // null: no flag
    // How many reports two identical answers give: 1 where a flag stops the second, 2 where no
    // flag is kept.
    int sentAfterTwo;
  };
  const Case cases[] = {
      {"right outfit", 5, "Right", nullptr, "Level_5_True", "Level5Answers", 1},
      {"plain fail", 16, "Left", nullptr, "Level_16_False", "Level16AnswersFalse", 1},
      {"wrong outfit", 22, "Left", "Clothes2", "Level_22_False", nullptr, 2},
  };
  Begin(3);
  for (const Case& c : cases) {
    sink_.Clear();
    Answer(c.index, c.button, c.leftOutcome);
    Answer(c.index, c.button, c.leftOutcome);
    // A list of equal lines: level 22's wrong outfit expects two copies, the other rows one.
    const std::vector<std::string> sent(static_cast<std::size_t>(c.sentAfterTwo),
                                        Progression("Answers", c.name));
    EXPECT_EQ(sink_.Lines("ProductAnalytics", "Progression"), sent) << c.what;
    if (c.flag != nullptr) {
      EXPECT_EQ(Store().GetInt(c.flag), 1) << c.what;
    }
  }
  EXPECT_FALSE(Store().HasKey("Level22Answers"));
  EXPECT_FALSE(Store().HasKey("Level22AnswersFalse")) << "a wrong outfit keeps no flag";

  // The flags are per level: a right answer elsewhere is new, and a plain
  // fail where only wrong outfits were reported is new too.
  sink_.Clear();
  Answer(6, "Right", nullptr);
  // The fixture's own left outcome is a plain fail, so this is the first of its kind on level 22
  // even after two wrong outfits there.
  Answer(22, "Left", nullptr);
  EXPECT_THAT(sink_.Lines(), ElementsAre(Progression("Answers", "Level_6_True"),
                                         Progression("Answers", "Level_22_False")));
}

TEST_F(GameEventsTest, ConfirmingTheNicknameSendsTheFourTutorialEventsInOrder) {
  Begin(kIntro);
  for (const char* op : {"NicknamePanel.Confirm", "NicknamePanel.ConfirmWithout"}) {
    // The first pass ends in scene 1, so the second has to return to the intro; the clearing comes
    // after that move.
    if (GetEngine().ActiveSceneIndex() != kIntro) Go(kIntro);
    sink_.Clear();
    ASSERT_TRUE(Driver().Type("/Canvas/InputFieldNickname", "Zed"));
    ASSERT_TRUE(Op("/NicknamePanel", op));
    Driver().StepFrames(2);
    EXPECT_EQ(GetEngine().ActiveSceneIndex(), 1);
    EXPECT_THAT(sink_.Lines(), ElementsAre(Progression("Tutorial", "Tutorial_Complete_Step1"),
                                           Design("Tutorial_Complete_Step1"),
                                           Progression("Tutorial", "Username_Complete"),
                                           Design("Username_Complete")))
        << op;
  }
}

TEST_F(GameEventsTest, TheTutorialHouseOpeningSendsItsFourEventsInOrder) {
  Begin(kTutorialHouse);
  // Done before the clearing, so that setting up these objects cannot add to the lines compared.
  AddHouseAndLeaderboard();
  sink_.Clear();
  ASSERT_TRUE(Op("/Tutorial", "TutorialCanvas.OpenHouse"));
  // Compared before a frame is stepped: the events go out within the call itself, and the change
  // to scene 3 is checked a frame later.
  EXPECT_THAT(sink_.Lines(),
              ElementsAre(Progression("Tutorial", "House_Unlocked"), Design("House_Unlocked"),
                          Progression("Tutorial", "Tutorial_Complete_Step2"),
                          Design("Tutorial_Complete_Step2")));
  Driver().StepFrames(1);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 3);
}

}  // namespace
}  // namespace fenomen
