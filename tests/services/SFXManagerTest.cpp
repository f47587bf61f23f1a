/*
 * Checks the sound manager's gates, clips, start of the music and its single lasting instance.
 * Flags are written to the store first, then Begin starts the scene that holds the manager, and
 * the recorded audio shows what was played. "Music" is the master switch and must be 1 for
 * anything to sound, while the other flags are inverted, so 1 turns their part off. A new driver
 * stands for a later run of the game and a second scene for a second copy of the managers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "services/ServiceScenes.h"

namespace fenomen {
namespace {

class SFXManagerTest : public test::ServiceScenes {};

// One combination of stored flags and what may be heard with it. bgOff and effectsOff hold the
// stored values as they are, so 0 lets the sound through.
struct GateCase {
  const char* name;
  int music;
  int bgOff;
  int effectsOff;
  bool effectPlays;
  bool musicPlays;
  friend void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }
};

class SoundGateTest : public SFXManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SoundGateTest, EffectsAndMusicFollowTheirFlagsAndTheMasterSwitch) {
  const GateCase& c = GetParam();
  Store().SetInt("Music", c.music);
  Store().SetInt("GameBgMusic", c.bgOff);
  Store().SetInt("GameEffectSound", c.effectsOff);
  Begin();
  Sfx().Pop();
  Sfx().Challenge();
  Sfx().Fail();
  Sfx().TextCel();
  Sfx().TextCel2();
  // One for each of the five calls above; a new call there needs this number raised.
  EXPECT_EQ(Effects().size(), c.effectPlays ? 5u : 0u);
  Sfx().PlayBGMusic();
  EXPECT_EQ(Audio().IsPlaying(AudioChannel::Music), c.musicPlays);
  if (c.musicPlays) {
    EXPECT_FLOAT_EQ(Audio().Volume(AudioChannel::Music), 0.1f);
  }
}

// The master switch wins over both flags, and it is compared with 1, not tested for non-zero: the
// value 2 keeps everything silent.
INSTANTIATE_TEST_SUITE_P(Flags, SoundGateTest,
                         ::testing::Values(GateCase{"AllOn", 1, 0, 0, true, true},
                                           GateCase{"MasterOff", 0, 0, 0, false, false},
                                           GateCase{"MasterOffFlagsOff", 0, 1, 1, false, false},
                                           GateCase{"MusicOff", 1, 1, 0, true, false},
                                           GateCase{"EffectsOff", 1, 0, 1, false, true},
                                           GateCase{"BothOff", 1, 1, 1, false, false},
                                           GateCase{"MasterOddValue", 2, 0, 0, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SFXManagerTest, EachEffectPlaysItsClipFromTheList) {
  Begin();
  Sfx().Pop();
  Sfx().Fail();
  Sfx().TextCel();
  Sfx().TextCel2();
  // Both text effects share the clip "c7", which is also one of the jingles Challenge draws from.
  EXPECT_EQ(Effects(), (std::vector<std::string>{"pop", "fail", "c7", "c7"}));
}

TEST_F(SFXManagerTest, ChallengeDrawsOnlyTheEightJinglesAndAllOfThem) {
  Begin();
  // Enough draws that a missing jingle points to the code and not to chance: with even draws among
  // eight, the odds of 400 missing any one of them are about 8 * (7/8)^400, far below one in a
  // billion.
  for (int i = 0; i < 400; ++i)
    Sfx().Challenge();
  const std::vector<std::string> played = Effects();
  ASSERT_EQ(played.size(), 400u);
  const std::set<std::string> distinct(played.begin(), played.end());
  EXPECT_EQ(distinct, (std::set<std::string>{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}));
}

TEST_F(SFXManagerTest, StopsWorkWhateverTheFlagsSay) {
  Store().SetInt("Music", 0);
  Store().SetInt("GameEffectSound", 1);
  Begin();
  Sfx().SfxStop();
  Sfx().StopBGMusic();
  int effectStops = 0;
  int musicStops = 0;
  for (const auto& call : Audio().calls) {
    if (call.what != "Stop") continue;
    // The conditional picks one of the two counters and the increment applies to it. Expecting
    // exactly one each also shows that the start itself sends no stop.
    ++(call.channel == AudioChannel::Effects ? effectStops : musicStops);
  }
  EXPECT_EQ(effectStops, 1);
  EXPECT_EQ(musicStops, 1);
}

TEST_F(SFXManagerTest, FirstRunWritesAllSoundOnAndALaterRunKeepsTheChoices) {
  Begin();
  // The default of -1 tells a key that was never written from one stored as 0, which is a real
  // value here.
  EXPECT_EQ(Store().GetInt("Music", -1), 1);
  EXPECT_EQ(Store().GetInt("GameBgMusic", -1), 0);
  EXPECT_EQ(Store().GetInt("GameEffectSound", -1), 0);
  EXPECT_EQ(Store().GetInt("GameVibration", -1), 0);
  Store().SetInt("GameBgMusic", 1);
  Store().SetInt("GameEffectSound", 1);
  Store().SetInt("GameVibration", 1);

  // The first run's defaults must not be written again over stored choices, or every start would
  // switch the sound back on.
  NewDriver();
  Begin();
  EXPECT_EQ(Store().GetInt("Music"), 1);
  EXPECT_EQ(Store().GetInt("GameBgMusic"), 1);
  EXPECT_EQ(Store().GetInt("GameEffectSound"), 1);
  EXPECT_EQ(Store().GetInt("GameVibration"), 1);
}

TEST_F(SFXManagerTest, MusicStartsThreeSecondsAfterTheStart) {
  Begin();
  // The checks sit at 2.8 s and 3.2 s, a little on each side of the three seconds, so they do not
  // depend on which frame the wait ends in.
  Driver().StepSeconds(2.8);
  EXPECT_TRUE(Music().empty());
  Driver().StepSeconds(0.4);
  EXPECT_EQ(Music(), (std::vector<std::string>{"bgmusic"}));
  EXPECT_TRUE(Audio().IsPlaying(AudioChannel::Music));
  EXPECT_FLOAT_EQ(Audio().Volume(AudioChannel::Music), 0.1f);
}

TEST_F(SFXManagerTest, ALaterCopyIsDestroyedAndTheFirstKeepsPlaying) {
  Begin();
  SFXManager* first = SFXManager::instance.Get();
  VibrationManager* firstVibration = VibrationManager::instance.Get();
  Driver().StepSeconds(3.2);
  ASSERT_TRUE(Audio().IsPlaying(AudioChannel::Music));
  Driver().GetEngine().LoadScene(kLater);
  // Longer than the three-second wait, so music scheduled by the copy would have started by now
  // and shown up as a second entry in the list below.
  Driver().StepSeconds(4);
  ASSERT_EQ(Driver().GetEngine().ActiveSceneIndex(), kLater);
  EXPECT_EQ(SFXManager::instance.Get(), first);
  EXPECT_EQ(VibrationManager::instance.Get(), firstVibration);
  EXPECT_TRUE(Audio().IsPlaying(AudioChannel::Music));
  // The copy schedules no music of its own and its clips are never used.
  EXPECT_EQ(Music(), (std::vector<std::string>{"bgmusic"}));
  Sfx().Pop();
  EXPECT_EQ(Effects(), (std::vector<std::string>{"pop"}));
}

}  // namespace
}  // namespace fenomen
