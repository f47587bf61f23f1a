#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AudioOutput.h"

namespace fenomen {

// The audio output of headless runs: plays nothing and records every call, so
// tests can read what the game asked for. A looping Play counts as playing
// until Stop or the next Play on that channel; anything else ends at once.
class SilentAudio : public AudioOutput {
 public:
  struct Request {
    std::string what;  // "Play", "PlayOneShot", "Stop", "SetVolume"
    AudioChannel channel = AudioChannel::Effects;
    std::string clip;
    bool loop = false;
    float volume = 1;  // the level for SetVolume, the scale for PlayOneShot
  };

  SilentAudio() = default;

  void Play(AudioChannel channel, std::string_view clip, bool loop) override;
  void PlayOneShot(AudioChannel channel, std::string_view clip, float volumeScale) override;
  void Stop(AudioChannel channel) override;
  void SetVolume(AudioChannel channel, float volume) override;
  float Volume(AudioChannel channel) const override;
  bool IsPlaying(AudioChannel channel) const override;
  std::vector<std::string> Clips() const override { return clips; }

  // Clips started (Play or PlayOneShot) on a channel, in order.
  std::vector<std::string> Played(AudioChannel channel) const;

  std::vector<Request> calls;
  std::vector<std::string> clips;  // what Clips() reports; empty unless set

 private:
  static std::size_t Index(AudioChannel channel) { return channel == AudioChannel::Music ? 1 : 0; }

  std::array<float, 2> volume_{1, 1};
  std::array<bool, 2> playing_{false, false};
};

}  // namespace fenomen
