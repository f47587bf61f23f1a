/*
 * Plays the real game headlessly and checks what Enter and the back key do to an open panel or a
 * text field. Each test starts the engine at scene 0, brings a panel up through play, a click or a
 * key, then presses and reads back the scene index, the visible objects or the stored values. The
 * driver and the input are references into one game object, so all three act on the same engine.
 * Nothing runs in real time: game time passes only as a test steps it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayer.h"
#include "level/CustomUI.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Input.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneList.h"
#include "platform/core/ViewObject.h"
#include "support/RealGame.h"
#include "support/SceneQueries.h"

namespace fenomen {
namespace {

using test::ObjectAt;

// Enter and the back key on the real game's panels, pressed the way the
// front end delivers them.
class PanelKeysTest : public ::testing::Test {
 protected:
  // The flag is static and outlives the fixture. Clearing it in the destructor also covers a test
  // that an ASSERT ended early, so the development panel never leaks into the next test.
  ~PanelKeysTest() override { CustomUI::devMode = false; }

  // A path that finds nothing counts as hidden. A test that expects a panel to be gone therefore
  // asserts first that the same path was showing.
  bool Shown(const std::string& path) {
    ViewObject* o = driver_.Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // Steps until the object at `path` shows; false after `seconds`.
  bool StepUntilShown(const std::string& path, double seconds) {
    return driver_.StepUntil([&] { return Shown(path); }, seconds);
  }
  // Steps until scene `index` has run its first frame.
  bool StepUntilScene(int index, double seconds) {
    // The result is kept before the extra frame, so a timeout still returns false although one
    // more frame has run.
    const bool reached =
        driver_.StepUntil([&] { return driver_.GetEngine().ActiveSceneIndex() == index; }, seconds);
    driver_.StepFrames(1);
    return reached;
  }
  // Takes a member function so that Enter and back share one press-then-step; the frame lets the
  // game react before the caller looks.
  void Key(void (Input::*press)()) {
    (input_.*press)();
    driver_.StepFrames(1);
  }

  // Must stay the first member: the two references below are initialised from it in declaration
  // order.
  test::RealGame game_;
  HeadlessDriver& driver_ = game_.Driver();
  Input& input_ = driver_.GetEngine().GetInput();
};

TEST_F(PanelKeysTest, EnterInTheHandleFieldConfirmsTheHandle) {
  ASSERT_TRUE(driver_.Start(0));
  // A first start asks about personalised ads before anything else.
  const std::string accept = "/ConsentScreen/Panel/Card/Accept";
  ASSERT_TRUE(StepUntilShown(accept, 3));
  ASSERT_TRUE(driver_.Click(accept).Clicked());
  const int intro = driver_.GetEngine().Scenes().Named("BurgerIntro")->index;
  ASSERT_TRUE(StepUntilScene(intro, 5));
  const std::string film = "/Story/ChoiceBeat/Buttons/FilmSlot/Film";
  const std::string yes = "/Story/PhoneBeat/Phone/Screen/Answers/AnswerYes";
  const std::string panel = "/Story/PhoneBeat/NicknamePanel";
  const std::string field = panel + "/Card/InputFieldNickname";
  ASSERT_TRUE(StepUntilShown(film, 10));
  ASSERT_TRUE(driver_.Click(film).Clicked());
  ASSERT_TRUE(StepUntilShown(yes, 10));
  ASSERT_TRUE(driver_.Click(yes).Clicked());
  ASSERT_TRUE(StepUntilShown(panel, 10));
  driver_.StepSeconds(0.5);  // the card has opened

  ASSERT_EQ(driver_.Click(field).outcome, ClickOutcome::Focused);
  // The accent and the symbol take several UTF-8 bytes each, so the comparison with the stored
  // handle at the end also proves that no byte was lost on the way.
  input_.TextEntered("Zoë ✨");
  driver_.StepFrames(1);
  // Tapping beside the field only ends the edit.
  driver_.Tap({0, -850});
  driver_.StepFrames(2);
  EXPECT_EQ(driver_.GetEngine().ActiveSceneIndex(), intro);
  EXPECT_EQ(input_.Focused(), nullptr);
  Key(&Input::KeyEnter);
  EXPECT_EQ(driver_.GetEngine().ActiveSceneIndex(), intro) << "Enter goes to a focused field";

  // Nothing is typed this time. The handle checked below is the text from the first edit, which
  // the field kept when it lost the focus.
  ASSERT_EQ(driver_.Click(field).outcome, ClickOutcome::Focused);
  Key(&Input::KeyEnter);
  driver_.StepFrames(1);
  EXPECT_EQ(driver_.GetEngine().ActiveSceneIndex(), 1);
  EXPECT_EQ(driver_.Store().GetString("Nickname"), "Zoë ✨");
}

TEST_F(PanelKeysTest, EnterInTheLevelFieldJumpsAndBackClosesTheDevelopmentPanel) {
  CustomUI::devMode = true;
  ASSERT_TRUE(driver_.Start(0));
  driver_.StepFrames(1);
  input_.KeyDown("F1");
  driver_.StepFrames(1);
  ASSERT_TRUE(Shown("/CustomUI/Panel"));
  Key(&Input::KeyBack);
  EXPECT_FALSE(Shown("/CustomUI/Panel"));
  // The flag stays false when something on screen took the key; the last test of back on scene 5
  // shows it turning true.
  EXPECT_FALSE(input_.BackWentUntaken());

  input_.KeyDown("F1");
  driver_.StepFrames(1);
  // Enter acts on what the field holds, so the typed 7 becomes scene index 7.
  ASSERT_TRUE(driver_.Type("/CustomUI/Panel/Card/LevelField", "7"));
  Key(&Input::KeyEnter);
  EXPECT_TRUE(StepUntilScene(7, 1));
  EXPECT_FALSE(Shown("/CustomUI/Panel"));
}

TEST_F(PanelKeysTest, BackClosesThePanelInFrontAndNothingElse) {
  ASSERT_TRUE(driver_.Start(0));
  driver_.StepFrames(1);

  // Scene 5 opens the shower panel at the start; its close button takes back.
  driver_.GetEngine().LoadScene(5);
  ASSERT_TRUE(StepUntilScene(5, 1));
  ViewObject* shower = driver_.GetEngine().FindWithTag("ShowerHolder");
  ASSERT_NE(shower, nullptr);
  // The holder's second child is the panel itself; it is found by position, so reordering the
  // children would break this test.
  ASSERT_TRUE(shower->Child(1)->ActiveSelf());
  EXPECT_EQ(driver_.PressBack().outcome, ClickOutcome::Clicked);
  EXPECT_FALSE(shower->Child(1)->ActiveSelf());
  EXPECT_EQ(driver_.PressBack().outcome, ClickOutcome::NotFound)
      << "the level screen itself has no back target";

  ASSERT_TRUE(driver_.Click("/Canvas/Settings/Gear").Clicked());
  ASSERT_TRUE(Shown("/Canvas/Settings/SettingsPanel"));
  Key(&Input::KeyBack);
  EXPECT_FALSE(Shown("/Canvas/Settings/SettingsPanel"));
  EXPECT_FALSE(input_.BackWentUntaken());
  // The same key again, now with no panel open: it must be reported as untaken and must leave
  // scene 5 running.
  Key(&Input::KeyBack);
  EXPECT_TRUE(input_.BackWentUntaken());
  EXPECT_EQ(driver_.GetEngine().ActiveSceneIndex(), 5) << "nothing else was pressed";
}

// The fame ranking's way out spans the bottom of the screen, and back
// presses it.
TEST_F(PanelKeysTest, TheRankingClosesFromAnywhereAlongTheBottomOrWithBack) {
  ASSERT_TRUE(driver_.Start(0));
  AutoplayOptions options;
  options.levels = 15;
  // No interstitial card lands over the ranking as it opens.
  options.ads = AdsPolicy::None;
  const AutoplaySummary s = AutoPlayer(driver_, options).Run();
  ASSERT_FALSE(s.stuck) << s.stuckReason;
  ViewObject& ranking = ObjectAt(driver_, "/Leaderboard/Panel");
  ASSERT_TRUE(ranking.ActiveSelf());
  // Gives the ranking time to finish opening before its exit is pressed; every round of the loop
  // below waits as long.
  driver_.StepSeconds(3);

  EXPECT_EQ(driver_.PressBack().outcome, ClickOutcome::Clicked);
  EXPECT_FALSE(ranking.ActiveSelf());

  struct Case {
    Vec2 at;
    bool closes;
  };
  // Lower on the screen is a smaller y. Taps at -730 close and taps at -700 do not, so the top
  // edge of the strip lies between them, while x at -530 and 530 shows that it reaches both sides.
  const Case cases[] = {
      {{0, -840}, true},    {{-530, -950}, true}, {{530, -950}, true},
      {{-530, -730}, true}, {{0, -700}, false},   {{0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tap at " << c.at.x << ", " << c.at.y);
    // A closing tap leaves the panel inactive, so each round opens it again directly and no case
    // depends on the one before.
    ranking.SetActive(true);
    driver_.StepSeconds(3);
    driver_.Tap(c.at);
    driver_.StepFrames(1);
    EXPECT_EQ(ranking.ActiveSelf(), !c.closes);
  }
}

TEST_F(PanelKeysTest, BackCollectsTheFansGift) {
  // The last quit was at another time of day: the gift greets the launch.
  driver_.Store().SetFloat("FGiftM", 30);
  driver_.Store().SetFloat("FGiftH", 12);
  driver_.Store().SetFloat("FGiftD", 5);
  ASSERT_TRUE(driver_.Start(0));
  driver_.StepFrames(1);
  ASSERT_TRUE(Shown("/Leaderboard/Gift/Holder"));
  // Taken before the first press, so that only what the gift adds is measured: the difference may
  // be 50 to 250, both included.
  const int gold = driver_.Store().GetInt("Gold");
  EXPECT_EQ(driver_.PressBack().outcome, ClickOutcome::Clicked);
  EXPECT_EQ(driver_.PressBack().outcome, ClickOutcome::Clicked) << "pressed again mid-flight";
  driver_.StepSeconds(2.5);
  EXPECT_FALSE(Shown("/Leaderboard/Gift/Holder"));
  const int paid = driver_.Store().GetInt("Gold") - gold;
  EXPECT_GE(paid, 50);
  EXPECT_LT(paid, 251) << "one payment only";
}

}  // namespace
}  // namespace fenomen
