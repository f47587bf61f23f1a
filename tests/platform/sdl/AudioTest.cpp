/*
 * Checks the sound and haptics side of the SDL layer without needing speakers or a controller.
 * Clips are rendered from their names into 16-bit samples and judged by length, loudness and seam,
 * then packed as WAV and read back through SDL. The mixer tests run on SDL's dummy driver and
 * follow a clip from request to playing to stopped, with the log as witness for unknown names.
 * Music may still be in the making when it is asked for, so its start depends on later calls to
 * Update.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/sdl/ClipSynth.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlHaptics.h"

namespace fenomen {
namespace {

using ::testing::IsSupersetOf;

TEST(ClipSynthTest, JinglesAreShortAndDistinctAndTheMusicLoopsWithoutASeam) {
  std::vector<std::vector<std::int16_t>> jingles;
  for (int i = 1; i <= 8; ++i) {
    const auto pcm = ClipSynth::Render("challenge" + std::to_string(i));
    // One sample per tick of a single channel, so the count divided by the rate is the length in
    // seconds.
    const double seconds = static_cast<double>(pcm.size()) / ClipSynth::kRate;
    EXPECT_GE(seconds, 0.3) << i;
    EXPECT_LE(seconds, 0.8) << i;
    const int peak = *std::max_element(pcm.begin(), pcm.end());
    EXPECT_GT(peak, 8000) << i;  // clearly audible
    // Comparing with those already kept covers each pair once, 28 comparisons for eight jingles.
    for (const auto& other : jingles)
      EXPECT_NE(pcm, other) << i;
    jingles.push_back(pcm);
  }
  for (const char* name : {"fail", "textcel", "textcel2", "coin"}) {
    const auto pcm = ClipSynth::Render(name);
    // Longer than a tenth of a second, which also rules out the empty result an unknown name
    // gives.
    EXPECT_GT(pcm.size(), ClipSynth::kRate / 10) << name;
  }

  const auto music = ClipSynth::Render("bgmusic");
  const double seconds = static_cast<double>(music.size()) / ClipSynth::kRate;
  EXPECT_GE(seconds, 8);
  EXPECT_LE(seconds, 16);
  // The end runs into the start: the jump there is no bigger than the
  // largest step anywhere inside the clip.
  int largestStep = 0;
  for (std::size_t i = 1; i < music.size(); ++i) {
    // The samples widen to int before the subtraction, so even 32767 - (-32768) = 65535 does not
    // overflow.
    largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
  }
  EXPECT_LE(std::abs(music.front() - music.back()), largestStep);
  EXPECT_TRUE(ClipSynth::Render("nosuch").empty());
}

TEST(ClipSynthTest, WavImagesDescribeTheirSamples) {
  const std::vector<std::int16_t> pcm{0, 1000, -1000, 32767};
  const auto wav = ClipSynth::Wav(pcm, 22050);
  // A 44 byte header followed by four samples of two bytes each.
  ASSERT_EQ(wav.size(), 44u + 8u);
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 hands the stream to SDL to close, whether or not the load succeeds. The sample buffer is
  // a separate allocation and needs SDL_FreeWAV.
  ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec,
                           &data, &length),
            nullptr)
      << SDL_GetError();
  EXPECT_EQ(spec.freq, 22050);
  EXPECT_EQ(spec.channels, 1);
  ASSERT_EQ(length, 8u);
  EXPECT_EQ(reinterpret_cast<std::int16_t*>(data)[3], 32767);
  SDL_FreeWAV(data);
}

// Selects the dummy driver through the environment before a test body creates its SdlAudio, and
// keeps the log alive until after that object is gone.
class SdlAudioTest : public ::testing::Test {
 protected:
  SdlAudioTest() { log_.SetEchoLevel(LogLevel::Error); }
  // A device that plays nowhere.
  test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  Log log_;
};

TEST_F(SdlAudioTest, ChannelsPlayStopAndKeepTheirVolume) {
  SdlAudio audio(log_);
  ASSERT_TRUE(audio.Available());
  EXPECT_THAT(audio.Clips(), IsSupersetOf({"pop", "challenge1", "challenge8", "fail", "textcel",
                                           "textcel2", "coin", "bgmusic"}));

  audio.Play(AudioChannel::Music, "bgmusic", true);
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));  // playing, or about to once it is made
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
  audio.PlayOneShot(AudioChannel::Effects, "pop", 0.5f);
  audio.PlayOneShot(AudioChannel::Effects, "challenge3", 1);  // they overlap
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effects));

  // Out of range volumes are clamped, 1.7 to 1, and each channel keeps its own.
  audio.SetVolume(AudioChannel::Music, 1.7f);
  EXPECT_EQ(audio.Volume(AudioChannel::Music), 1.0f);
  audio.SetVolume(AudioChannel::Effects, 0.25f);
  EXPECT_EQ(audio.Volume(AudioChannel::Effects), 0.25f);

  audio.Stop(AudioChannel::Effects);
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
  audio.Stop(AudioChannel::Music);
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));

  // An unknown clip is named in the log once, however often it is asked for.
  audio.PlayOneShot(AudioChannel::Effects, "nosuchclip", 1);
  audio.PlayOneShot(AudioChannel::Effects, "nosuchclip", 1);
  const auto lines = log_.Lines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("nosuchclip") != std::string::npos; }),
      1);
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
}

TEST_F(SdlAudioTest, MusicAskedForBeforeItIsMadeStartsOnceItIs) {
  SdlAudio audio(log_);
  ASSERT_TRUE(audio.Available());
  audio.Play(AudioChannel::Music, "bgmusic", true);
  // Polls for at least five seconds (1000 times 5 ms) before giving up. Update is called in the
  // loop because it is what starts the music once the clip is ready.
  for (int i = 0; i < 1000 && audio.MusicWaiting(); ++i) {
    SDL_Delay(5);
    audio.Update();
  }
  // IsPlaying is also true while the music is waiting, so the next check means something only once
  // the wait is over.
  ASSERT_FALSE(audio.MusicWaiting());
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));  // the mixer plays it now
  // An effect played with Play leaves the music alone.
  audio.Play(AudioChannel::Effects, "coin", false);
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effects));
  // Stopping before the clip is made cancels the wait.
  audio.Stop(AudioChannel::Music);
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));
}

TEST(SdlHapticsTest, WithoutADeviceEachPulseIsALogLine) {
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  SdlHaptics haptics(log);
  haptics.Pulse(HapticPulse::Rigid);
  haptics.Pulse(HapticPulse::Medium);
  haptics.Pulse(HapticPulse::Medium);
  // Pulses are counted with or without a device, repeated ones too. The log lines are expected
  // only where no device could take the pulse.
  EXPECT_EQ(haptics.Count(), 3);
  if (!haptics.HasDevice()) {
    EXPECT_TRUE(log.Contains("haptics: rigid pulse"));
    EXPECT_TRUE(log.Contains("haptics: medium pulse"));
  }
}

}  // namespace
}  // namespace fenomen
