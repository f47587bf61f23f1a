/*
 * Runs the intro and house tutorial scenes by calling their operations by name, then checks the
 * visible objects, animator states, stored values and the scene that follows. Begin loads a scene
 * from its index, and saved values that the scene reads at its start have to be stored before
 * that. Scene changes are checked after stepping frames or seconds, since they don't show at the
 * moment an operation returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/LevelScenes.h"
#include "level/TutorialCanvas.h"
#include "platform/core/Animator.h"
#include "platform/core/InputField.h"
#include "platform/core/Tweens.h"

namespace fenomen {
namespace {

constexpr int kIntro = 58;
constexpr int kTutorialHouse = 59;

class StoryScenesTest : public test::LevelScenes {
 protected:
  // The path must lead to an object with an Animator, as neither lookup is checked for null.
  std::string StateOf(const char* path) {
    return Driver().Find(path)->Get<Animator>()->CurrentState();
  }
};

TEST_F(StoryScenesTest, NicknameIsStoredAndShownInTheFirstLevel) {
  struct Case {
    const char* typed;
    const char* op;
    const char* stored;
  };
  // An empty name becomes "You", but blanks are kept. Fourteen letters are cut to ten, while
  // "Çiğdem ✨" passes whole with 8 characters in 12 UTF-8 bytes, so the limit doesn't count bytes.
  // ConfirmWithout ignores what was typed.
  const Case cases[] = {
      {"", "Confirm", "You"},
      {"  ", "Confirm", "  "},
      {"ABCDEFGHIJKLMN", "Confirm", "ABCDEFGHIJ"},
      {"Çiğdem ✨", "Confirm", "Çiğdem ✨"},
      {"Zed", "ConfirmWithout", "You"},
  };
  Begin(kIntro);
  for (const Case& c : cases) {
    // Confirming leaves for scene 1, so each case after the first has to return to the intro.
    if (GetEngine().ActiveSceneIndex() != kIntro) Go(kIntro);
    if (*c.typed != '\0') {
      ASSERT_TRUE(Driver().Type("/Canvas/InputFieldNickname", c.typed));
    }
    ASSERT_TRUE(Op("/NicknamePanel", std::string("NicknamePanel.") + c.op));
    Driver().StepFrames(2);
    EXPECT_EQ(GetEngine().ActiveSceneIndex(), 1);
    EXPECT_EQ(Store().GetString("Nickname"), c.stored) << c.typed;
    EXPECT_EQ(TextAt("/Canvas/NicknameText"), std::string("@") + c.stored) << c.typed;
  }
}

TEST_F(StoryScenesTest, TheStoryChoiceDressesAndMovesOn) {
  Begin(kIntro);
  ASSERT_TRUE(Op("/Canvas/Story", "CreativeManager.TrueChoice"));
  EXPECT_FALSE(Shown("/Canvas/Story/Idle"));
  EXPECT_TRUE(Shown("/Canvas/Story/Clothes"));
  EXPECT_EQ(StateOf("/Canvas/Story"), "Left");
  Driver().StepSeconds(4.9);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), kIntro);
  // 4.9 seconds have passed, so the move comes about 5 seconds after the choice.
  ASSERT_TRUE(StepUntilSceneChanges(0.2));
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), kIntro + 1);
}

TEST_F(StoryScenesTest, ThePhoneStepSendsThePlayerToTheHouse) {
  Begin(kIntro);
  AddHouseAndLeaderboard();
  ASSERT_TRUE(Op("/Canvas/PhoneStep", "PhoneManager.AnswerTrue"));
  EXPECT_EQ(StateOf("/Canvas/PhoneStep"), "Phone2");
  ASSERT_TRUE(Op("/Canvas/PhoneStep", "PhoneManager.AnswerFalse"));
  EXPECT_EQ(StateOf("/Canvas/PhoneStep"), "Phone3");

  ASSERT_TRUE(Op("/Canvas/PhoneStep", "PhoneManager.GoToHouse"));
  EXPECT_FALSE(Shown("/Canvas/PhoneStep"));
  EXPECT_EQ(Store().GetInt("Phone"), 1);
  EXPECT_EQ(Store().GetInt("HouseActive"), 1);
  // The value 0 alone would not show that the key was written.
  EXPECT_TRUE(Store().HasKey("DefaultWoman"));
  EXPECT_EQ(Store().GetInt("DefaultWoman"), 0);
  EXPECT_TRUE(Driver().Find("/HouseStub/Screen")->ActiveSelf());

  // Restart reloads the scene: the hidden step comes back built afresh.
  ASSERT_TRUE(Op("/Canvas/PhoneStep", "PhoneManager.Restart"));
  EXPECT_EQ(Store().GetInt("Phone"), 0);
  // The scene index is the same before and after the reload, so the reappearing step is the real
  // proof.
  Driver().StepFrames(1);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), kIntro);
  EXPECT_TRUE(Shown("/Canvas/PhoneStep")) << "the step was built again";
}

TEST_F(StoryScenesTest, TheDelayedReturnGoesBackToTheSplash) {
  Begin(kIntro);
  Driver().Find("/ReturnToSplash")->SetActive(true);
  Driver().StepSeconds(3.9);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), kIntro);
  ASSERT_TRUE(StepUntilSceneChanges(0.2));
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 0);
}

TEST_F(StoryScenesTest, TheHouseTutorialPlaysItsStoryAndOpensTheHouse) {
  Store().SetInt("HouseCounter", 3);
  Begin(kTutorialHouse);
  EXPECT_EQ(Driver().Find("/Tutorial")->Get<TutorialCanvas>()->counter, 3);
  EXPECT_EQ(StateOf("/Tutorial"), "Cinematic4");

  struct Case {
    bool stored;
    int value;
    const char* plays;
  };
  // The case without a stored value has to run first, because the later ones leave "StoryChange"
  // in the store.
  for (const Case& c :
       {Case{false, 0, "Cinematic6"}, Case{true, 0, "Cinematic6"}, Case{true, 2, "Cinmematic7"}}) {
    if (c.stored) Store().SetInt("StoryChange", c.value);
    ASSERT_TRUE(Op("/Tutorial", "TutorialCanvas.StoryChange"));
    EXPECT_EQ(StateOf("/Tutorial"), std::string(c.plays)) << c.stored << " " << c.value;
  }

  AddHouseAndLeaderboard();
  // Thirty seconds is far longer than the rest of the test, so the tween can't have finished by
  // itself when it is checked.
  const TweenHandle story = GetEngine().GetTweens().Value(0, 1, 30, [](float) {});
  Store().SetInt("LevelNumber", 1);
  ASSERT_TRUE(Op("/Tutorial", "TutorialCanvas.OpenHouse"));
  EXPECT_EQ(Store().GetInt("LevelNumber"), 2);
  EXPECT_TRUE(Driver().Find("/HouseStub/Screen")->ActiveSelf());
  Driver().StepFrames(1);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 3);
  EXPECT_FALSE(GetEngine().GetTweens().IsActive(story)) << "the tutorial's tweens end with it";
}

}  // namespace
}  // namespace fenomen
