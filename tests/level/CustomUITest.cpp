/*
 * Exercises the CustomUI panel across scene loads: the clean screen, the follower and reset
 * buttons, the level field, and the rule for who may open it. Tests begin at scene 0, which builds
 * the panel, then send operations by name to /CustomUI while level scenes change beneath it. The
 * clean-screen and development switches are statics, so they belong to no single panel or scene,
 * and a new test::TestGame puts them back to false.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/CustomUI.h"
#include "level/LevelScenes.h"
#include "platform/core/Image.h"
#include "platform/core/Input.h"
#include "platform/core/InputField.h"

namespace fenomen {
namespace {

class CustomUITest : public test::LevelScenes {
 protected:
  // The splash builds the panel; it stays for the rest of the run.
  void StartAtSplash() {
    Begin(0);
    ASSERT_NE(CustomUI::Instance.Get(), nullptr);
  }
  // Needs StartAtSplash first, since the panel is looked up by path and used without a null check.
  bool PanelShown() { return Driver().Find("/CustomUI/Panel")->ActiveSelf(); }
  bool Panel(const char* op) { return Op("/CustomUI", std::string("CustomUI.") + op); }

  // What the clean screen hides, as seen on the level's widgets.
  bool InterfaceShown() {
    // The badges are judged by the enabled flags of their components, and P1 by its own active
    // flag. Each part is compared with the first, so a half-hidden interface fails and parts[0]
    // can stand for them all.
    const bool parts[] = {
        Driver().Find("/Canvas/LevelBadge/LevelNumber")->Get<Text>()->Enabled(),
        Driver().Find("/Canvas/LevelBadge")->Get<Image>()->Enabled(),
        Driver().Find("/Canvas/GoldBadge/GoldText")->Get<Text>()->Enabled(),
        Driver().Find("/Canvas/GoldBadge")->Get<Image>()->Enabled(),
        Driver().Find("/Canvas/GoldBadge/Coin")->Get<Image>()->Enabled(),
        Driver().Find("/Canvas/GameUIHolder/P1")->ActiveSelf(),
    };
    for (bool part : parts)
      EXPECT_EQ(part, parts[0]) << "the interface hides as one";
    return parts[0];
  }
};

TEST_F(CustomUITest, ChangeStateTwiceRestoresTheInterface) {
  StartAtSplash();
  Go(5);
  ASSERT_TRUE(InterfaceShown());
  ASSERT_TRUE(Panel("ChangeState"));
  EXPECT_TRUE(CustomUI::isCustom);
  EXPECT_FALSE(InterfaceShown());
  Go(6);
  EXPECT_FALSE(InterfaceShown()) << "every level start keeps the clean screen";
  ASSERT_TRUE(Panel("ChangeState"));
  EXPECT_FALSE(CustomUI::isCustom);
  EXPECT_TRUE(InterfaceShown());
}

TEST_F(CustomUITest, SurvivesSceneLoadsAsOneInstance) {
  StartAtSplash();
  CustomUI* first = CustomUI::Instance.Get();
  // These two keys are seeded so that ResetGame has something to clear.
  Store().SetInt("Last", 4);
  Store().SetFloat("Follower", 5000);
  Go(5);
  ASSERT_TRUE(Panel("GiveFollower"));
  // 5000 plus a gift of 1000000 makes 1005000, which the label shows as 1.00M.
  EXPECT_FLOAT_EQ(Store().GetFloat("Follower"), 1005000);
  EXPECT_EQ(TextAt("/Canvas/FollowerText"), "1.00M");
  ASSERT_TRUE(Panel("GiveGolds"));
  EXPECT_FALSE(Store().HasKey("Gold")) << "these scenes hold no gold wallet to grant from";

  ASSERT_TRUE(Panel("ResetGame"));
  Driver().StepFrames(2);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 0);
  EXPECT_FALSE(Store().HasKey("Last"));
  EXPECT_FALSE(Store().HasKey("Follower"));
  EXPECT_EQ(CustomUI::Instance.Get(), first) << "the splash's new copy gave way";
  // Scene 0 brings a panel of its own, so going back there could leave two. Counting over all
  // objects finds a leftover copy that the Instance check above would not show.
  int copies = 0;
  GetEngine().Visit([&](ViewObject& o) {
    if (o.Get<CustomUI>() != nullptr) ++copies;
    return true;
  });
  EXPECT_EQ(copies, 1);

  // The call itself succeeds for a bad index; the refusal shows only in that no load is pending.
  ASSERT_TRUE(GetEngine().CallOperation(*Driver().Find("/CustomUI"), "CustomUI.LoadScene", 60));
  EXPECT_FALSE(GetEngine().HasPendingSceneLoad());
  ASSERT_TRUE(GetEngine().CallOperation(*Driver().Find("/CustomUI"), "CustomUI.LoadScene", 9));
  Driver().StepFrames(1);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 9);
}

TEST_F(CustomUITest, GoToLevelNeedsAWholeNumberAndAValidIndex) {
  CustomUI::devMode = true;
  StartAtSplash();
  struct Case {
    const char* typed;
    bool closes;
    int loads;  // -1: nothing
  };
  // Text that is no whole number keeps the panel open, while a number outside the scenes closes it
  // and loads nothing. 99999999999 does not fit a 32-bit int and has to count as out of range. "7"
  // must stay last, because its pending load would upset the checks of any case after it.
  const Case cases[] = {
      {"12abc", false, -1}, {"", false, -1},           {" ", false, -1}, {"-1", true, -1},
      {"60", true, -1},     {"99999999999", true, -1}, {"7", true, 7},
  };
  InputField* field = Driver().Find("/CustomUI/Panel/LevelField")->Get<InputField>();
  for (const Case& c : cases) {
    ASSERT_TRUE(Panel("OpenCustomLevel"));
    ASSERT_TRUE(PanelShown());
    field->SetText(c.typed);
    ASSERT_TRUE(Panel("GoToLevel"));
    EXPECT_EQ(PanelShown(), !c.closes) << '"' << c.typed << '"';
    EXPECT_EQ(GetEngine().HasPendingSceneLoad(), c.loads >= 0) << '"' << c.typed << '"';
  }
  Driver().StepFrames(1);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 7);
}

TEST_F(CustomUITest, TheLoopButtonGoesToTheLoopSceneOfTheListInForce) {
  StartAtSplash();
  ASSERT_TRUE(Panel("LoadLoopScene"));
  // The limit of 0.1 leaves no room for the five seconds an answer waits before its advance.
  ASSERT_TRUE(StepUntilSceneChanges(0.1));
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), kLoopScene);
}

// A plain TEST without the fixture, so that the switches can be set before the game is built.
// Creating the game first would prove nothing.
TEST(CustomUIStaticsTest, EveryNewGameStartsTheSwitchesFromTheirDefaults) {
  CustomUI::isCustom = true;
  CustomUI::devMode = true;
  test::TestGame game;
  EXPECT_FALSE(CustomUI::isCustom);
  EXPECT_FALSE(CustomUI::devMode);
}

TEST_F(CustomUITest, OnlyADevelopmentRunOpensThePanel) {
  struct Case {
    bool dev;
    const char* how;
    Vec2 at;
    double held;
    bool opens;
  };
  // Only a long hold in the top left corner opens the panel: 1.2 s at (-450, 900) does, 0.5 s is
  // too short, and (-300, 900) and (-450, 700) lie outside the corner.
  const Case cases[] = {
      {false, "F1", {}, 0, false},
      {false, "press", {-450, 900}, 1.2, false},
      {false, "OpenPanel", {}, 0, false},
      {true, "F1", {}, 0, true},
      {true, "press", {-450, 900}, 1.2, true},
      {true, "press", {-450, 900}, 0.5, false},
      {true, "press", {-300, 900}, 1.2, false},
      {true, "press", {-450, 700}, 1.2, false},
      {true, "OpenPanel", {}, 0, true},
  };
  StartAtSplash();
  Go(5);
  Input& input = GetEngine().GetInput();
  for (const Case& c : cases) {
    CustomUI::devMode = c.dev;
    // Closed before each case, or a panel left open by the previous one would pass for a new
    // opening.
    ASSERT_TRUE(Panel("ClosePanel"));
    const std::string how = c.how;
    if (how == "F1") {
      input.KeyDown("F1");
      Driver().StepFrames(1);
    } else if (how == "press") {
      input.PointerDown(c.at);
      Driver().StepSeconds(c.held);
      Driver().StepFrames(1);
    } else {
      ASSERT_TRUE(Panel("OpenPanel"));
    }
    EXPECT_EQ(PanelShown(), c.opens) << (c.dev ? "dev " : "") << c.how << " at " << c.at.x << ","
                                     << c.at.y << " for " << c.held << " s";
    // Released only after the check, since the panel has to open during the hold. The release also
    // lets the next case begin a fresh press.
    if (how == "press") {
      input.PointerUp(c.at);
      Driver().StepFrames(1);
    }
  }
}

}  // namespace
}  // namespace fenomen
