/*
 * Plays level scenes of the real game and checks what is heard and felt: effects, music volume and
 * vibration. Each test starts at scene 0 and only then loads its level, because the sound and
 * vibration managers a level uses are brought in by that first scene. Taps go through the driver,
 * and the results are read from its recorded audio, haptics, web opener and store. Those
 * recordings grow over the whole run, so the tests that tap several times compare against a count
 * taken earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/LevelChoice.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Input.h"
#include "platform/core/LogHaptics.h"
#include "platform/core/PrefStore.h"
#include "platform/core/RecordingWebOpener.h"
#include "platform/core/SilentAudio.h"
#include "platform/core/ViewObject.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

// The real game: the splash brings the persistent sound and vibration
// managers, then a level scene uses them.
class LevelSoundTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Leaves the level two frames old with its scene confirmed as active, so a test can look up its
  // objects straight away.
  void OpenLevel(int scene) {
    ASSERT_TRUE(driver_.Start(0));
    driver_.StepFrames(1);
    driver_.GetEngine().LoadScene(scene);
    driver_.StepFrames(2);
    ASSERT_EQ(driver_.GetEngine().ActiveSceneIndex(), scene);
  }
  std::vector<std::string> Effects() { return driver_.Audio().Played(AudioChannel::Effects); }

  // Declared before driver_, which is a reference taken from it; members are initialised in the
  // order they are declared.
  test::RealGame game_;
  HeadlessDriver& driver_ = game_.Driver();
};

TEST_P(LevelSoundTest, AnAnswerPulsesSilencesTheMusicAndPlaysItsEffects) {
  OpenLevel(8);
  EXPECT_FLOAT_EQ(driver_.Audio().Volume(AudioChannel::Music), 0.15f);
  const std::string side = GetParam();
  const LevelChoice* choice = driver_.Find("/Canvas")->Get<LevelChoice>();
  ASSERT_NE(choice, nullptr);
  // The scene itself says which outcome lies on which side, so the test holds for both parameters
  // without knowing the right answer. The parameter is also the tag of the button.
  const std::string outcome = side == "Right" ? choice->rightOutcome : choice->leftOutcome;
  ViewObject* button = driver_.GetEngine().FindWithTag(side);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(driver_.Click(button->Path()).Clicked());
  driver_.StepSeconds(1.0);
  EXPECT_EQ(driver_.Haptics().Count(HapticPulse::Rigid), 1);
  EXPECT_FLOAT_EQ(driver_.Audio().Volume(AudioChannel::Music), 0);
  const std::vector<std::string> played = Effects();
  ASSERT_EQ(played.size(), 2u) << outcome;
  EXPECT_EQ(played[0], "pop");
  if (outcome == "Fail") {
    EXPECT_EQ(played[1], "fail");
  } else {
    // rfind with position 0 looks only at the start of the name, so this accepts any clip that
    // begins with "challenge", whichever one was drawn.
    EXPECT_EQ(played[1].rfind("challenge", 0), 0u) << played[1];
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, LevelSoundTest, ::testing::Values("Right", "Left"));

TEST(LevelSettingsTest, TheGearOpensThePanelWhoseTogglesStoreTheChoices) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  ASSERT_TRUE(driver.Start(0));
  driver.StepFrames(1);
  driver.GetEngine().LoadScene(8);
  driver.StepFrames(2);
  ASSERT_TRUE(driver.Click("/Canvas/Settings/Gear").Clicked());
  ASSERT_TRUE(driver.Find("/Canvas/Settings/SettingsPanel")->ActiveSelf());
  const std::string card = "/Canvas/Settings/SettingsPanel/Card/";
  ASSERT_TRUE(driver.Click(card + "SoundRow/Toggle").Clicked());
  ASSERT_TRUE(driver.Click(card + "VibrationRow/Toggle").Clicked());
  // The stored flags are inverted: 1 means switched off, which is why the toggle then shows its
  // Off child.
  EXPECT_EQ(driver.Store().GetInt("GameEffectSound"), 1);
  EXPECT_EQ(driver.Store().GetInt("GameVibration"), 1);
  EXPECT_TRUE(driver.Find(card + "SoundRow/Toggle/Off")->ActiveSelf());
  EXPECT_FALSE(driver.Find(card + "SoundRow/Toggle/On")->ActiveSelf());
  ASSERT_TRUE(driver.Click(card + "Privacy").Clicked());
  ASSERT_EQ(driver.Web().opened.size(), 1u);
  EXPECT_EQ(driver.Web().opened[0].rfind("https://", 0), 0u);
  ASSERT_TRUE(driver.Click(card + "Close").Clicked());
  EXPECT_FALSE(driver.Find("/Canvas/Settings/SettingsPanel")->ActiveSelf());
  // With effects and vibration off an answer is silent and still.
  const std::size_t before = driver.Audio().Played(AudioChannel::Effects).size();
  ASSERT_TRUE(driver.Click(driver.GetEngine().FindWithTag("Right")->Path()).Clicked());
  driver.StepSeconds(1.0);
  EXPECT_EQ(driver.Audio().Played(AudioChannel::Effects).size(), before);
  EXPECT_EQ(driver.Haptics().Count(), 0);
}

// Every tap on a button pops once: a button that only closes its panel
// too, and one whose handler pops is heard once, not twice.
TEST_F(LevelSoundTest, EveryTapPopsOnce) {
  OpenLevel(5);  // the shower panel opens at the start
  const auto pops = [&] {
    const std::vector<std::string> played = Effects();
    return std::count(played.begin(), played.end(), std::string("pop"));
  };
  ViewObject* panel = driver_.GetEngine().FindWithTag("ShowerHolder")->Child(1);
  ASSERT_TRUE(panel->ActiveInHierarchy());
  const auto before = pops();
  ASSERT_TRUE(driver_.Click(panel->Path() + "/Card/Close").Clicked());
  // Read right after the tap with no frame stepped in between. All three checks use the same
  // starting count, so an extra pop shows at the tap that caused it.
  EXPECT_EQ(pops(), before + 1);
  ASSERT_TRUE(driver_.Click("/Canvas/Settings/Gear").Clicked());
  EXPECT_EQ(pops(), before + 2) << "the gear pops by itself, once";
  ASSERT_TRUE(driver_.Click("/Canvas/Settings/SettingsPanel/Card/Close").Clicked());
  EXPECT_EQ(pops(), before + 3);
}

}  // namespace
}  // namespace fenomen
