/*
 * Presses the switches of the settings panel in a running headless scene and checks what each
 * press leaves in the store, on the indicators and in the audio. Every test builds the scene with
 * Begin() first and then reaches the panel through Panel(); store, audio and web opener belong to
 * the same game, so the effect of a press can be read right after it. The switches are stored
 * inverted: 0 means on, 1 means off.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/RecordingWebOpener.h"
#include "services/ServiceScenes.h"
#include "services/Setting.h"

namespace fenomen {
namespace {

class SettingTest : public test::ServiceScenes {
 protected:
  Setting& Panel() {
    Setting* setting = At("/Settings").Get<Setting>();
    EXPECT_NE(setting, nullptr);
    return *setting;
  }
};

enum class Toggle { Music, Effect, Vibration };

struct ToggleCase {
  const char* name;
  Toggle toggle;
  const char* key;
  const char* on;
  const char* off;
  bool shownOn;      // what the indicators show before the press
  int storedBefore;  // a stored value the panel must not consult
  // The value stored after the press: 1 when the panel showed on, 0 when it showed off.
  int expected;
  // GoogleTest finds this by argument lookup and prints the case's name on a failure instead of
  // the raw bytes of the struct.
  friend void PrintTo(const ToggleCase& c, std::ostream* out) { *out << c.name; }
};

class SettingToggleTest : public SettingTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggleTest, StoresTheValueFollowingFromWhatWasShownAndFlipsThePair) {
  const ToggleCase& c = GetParam();
  Begin();
  // Store and indicators are set apart from each other, after the scene has started, so they can
  // disagree. In VibrationOnToOff the store holds 1 while the panel shows on: going by the
  // indicators stores 1, whereas flipping the stored value would give 0.
  Store().SetInt(c.key, c.storedBefore);
  At(c.on).SetActive(c.shownOn);
  At(c.off).SetActive(!c.shownOn);
  // Counted as a difference, so effects played before the press don't matter.
  const std::size_t popsBefore = Effects().size();
  switch (c.toggle) {
    case Toggle::Music:
      Panel().MusicToggle();
      break;
    case Toggle::Effect:
      Panel().EffectToggle();
      break;
    case Toggle::Vibration:
      Panel().VibrationToggle();
      break;
  }
  EXPECT_EQ(Store().GetInt(c.key, -1), c.expected);
  EXPECT_EQ(Shown(c.on), !c.shownOn);
  EXPECT_EQ(Shown(c.off), c.shownOn);
  EXPECT_EQ(Effects().size(), popsBefore + 1) << "every press pops (while effects were on)";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SettingToggleTest,
    ::testing::Values(
        ToggleCase{"MusicOnToOff", Toggle::Music, "GameBgMusic", "/Settings/Panel/MusicOn",
                   "/Settings/Panel/MusicOff", true, 0, 1},
        ToggleCase{"MusicOffToOn", Toggle::Music, "GameBgMusic", "/Settings/Panel/MusicOn",
                   "/Settings/Panel/MusicOff", false, 0, 0},
        ToggleCase{"EffectOnToOff", Toggle::Effect, "GameEffectSound", "/Settings/Panel/EffectOn",
                   "/Settings/Panel/EffectOff", true, 0, 1},
        ToggleCase{"EffectOffToOn", Toggle::Effect, "GameEffectSound", "/Settings/Panel/EffectOn",
                   "/Settings/Panel/EffectOff", false, 0, 0},
        ToggleCase{"VibrationOnToOff", Toggle::Vibration, "GameVibration",
                   "/Settings/Panel/VibrationOn", "/Settings/Panel/VibrationOff", true, 1, 1},
        ToggleCase{"VibrationOffToOn", Toggle::Vibration, "GameVibration",
                   "/Settings/Panel/VibrationOn", "/Settings/Panel/VibrationOff", false, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingTest, OpeningShowsTheStoredSwitchesSoOnePressTurnsThemBackOn) {
  Begin();
  Store().SetInt("GameBgMusic", 1);  // switched off in an earlier scene
  Store().SetInt("GameVibration", 1);
  // Opening copies the stored switches to the indicators. Without it MusicOn would still be
  // showing, and the press below would store 1 again instead of 0.
  Panel().OpenSetting();
  EXPECT_FALSE(Shown("/Settings/Panel/MusicOn"));
  EXPECT_TRUE(Shown("/Settings/Panel/MusicOff"));
  EXPECT_TRUE(Shown("/Settings/Panel/EffectOn"));
  EXPECT_FALSE(Shown("/Settings/Panel/VibrationOn"));
  Panel().MusicToggle();
  EXPECT_EQ(Store().GetInt("GameBgMusic", -1), 0);
  EXPECT_TRUE(Shown("/Settings/Panel/MusicOn"));
}

TEST_F(SettingTest, MusicSwitchChangesOnlyTheLevelNotThePlayback) {
  Begin();
  Driver().StepSeconds(3.2);
  // The music has to be running before the first press, or the checks that it still plays would
  // prove nothing.
  ASSERT_TRUE(Audio().IsPlaying(AudioChannel::Music));
  Panel().MusicToggle();
  EXPECT_FLOAT_EQ(Audio().Volume(AudioChannel::Music), 0);
  EXPECT_TRUE(Audio().IsPlaying(AudioChannel::Music));
  Panel().MusicToggle();
  EXPECT_FLOAT_EQ(Audio().Volume(AudioChannel::Music), 0.1f);
  EXPECT_TRUE(Audio().IsPlaying(AudioChannel::Music));
  EXPECT_EQ(Music().size(), 1u) << "the clip is never restarted";
}

TEST_F(SettingTest, EffectsSwitchStopsThenRestoresFullLevelAfterAnAdLoweredIt) {
  Begin();
  Panel().EffectToggle();
  // back() on an empty vector is undefined, so an empty record has to end the test here.
  ASSERT_FALSE(Audio().calls.empty());
  EXPECT_EQ(Audio().calls.back().what, "Stop");
  EXPECT_EQ(Audio().calls.back().channel, AudioChannel::Effects);
  Sfx().Pop();
  const std::size_t silent = Effects().size();
  Sfx().SetEffectsVolume(0);  // as an ad leaves it
  Panel().EffectToggle();
  EXPECT_FLOAT_EQ(Audio().Volume(AudioChannel::Effects), 1);
  Sfx().Pop();
  // The second press and the Pop() after it may add one effect between them, no more.
  EXPECT_EQ(Effects().size(), silent + 1);
}

TEST_F(SettingTest, OpenAndShutShowAndHideThePanel) {
  Begin();
  Panel().OpenSetting();
  EXPECT_TRUE(Shown("/Settings/Panel"));
  Panel().ShutSetting();
  EXPECT_FALSE(Shown("/Settings/Panel"));
}

TEST_F(SettingTest, OpenUrlOpensOnlyWebAddresses) {
  Begin();
  Panel().OpenUrl("javascript:alert(1)");
  EXPECT_TRUE(Driver().Web().opened.empty());
  EXPECT_TRUE(Driver().LogContains("Setting: the link of /Settings was not opened"));
  Panel().OpenUrl("https://example.com/privacy");
  // The whole list is compared, so this also shows that the refused link was not opened late.
  EXPECT_EQ(Driver().Web().opened, (std::vector<std::string>{"https://example.com/privacy"}));
}

}  // namespace
}  // namespace fenomen
