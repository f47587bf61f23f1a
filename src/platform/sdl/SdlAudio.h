#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/AudioOutput.h"
#include "platform/sdl/SdlSession.h"

struct Mix_Chunk;

namespace fenomen {

class Log;

// The two sound channels on SDL2_mixer. Music is one looping (or single)
// clip on a channel of its own; effects have one channel for Play (a new
// Play replaces the last) and a pool of channels for one-shots that overlap.
//
// Clips come from the freedesktop sound theme (decoded on first use) and
// from ClipSynth, made on a background thread at start so the first frame
// does not wait for them. Without a sound device the output is unavailable:
// one log line, and every call does nothing.
class SdlAudio : public AudioOutput {
 public:
  static constexpr int kChannels = 16;

  explicit SdlAudio(Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Available() const { return open_; }
  // Every clip name this output knows.
  static std::vector<std::string> ClipNames();

  // Starts music that was asked for before its clip was made. Call it once
  // a frame.
  void Update();
  // True while music was asked for and its clip is still being made.
  bool MusicWaiting() const { return pendingMusic_.has_value(); }

  void Play(AudioChannel channel, std::string_view clip, bool loop) override;
  void PlayOneShot(AudioChannel channel, std::string_view clip, float volumeScale) override;
  void Stop(AudioChannel channel) override;
  void SetVolume(AudioChannel channel, float volume) override;
  float Volume(AudioChannel channel) const override;
  bool IsPlaying(AudioChannel channel) const override;
  std::vector<std::string> Clips() const override { return ClipNames(); }

 private:
  struct Clip {
    std::string name;
    std::filesystem::path file;  // a sound theme file, or empty for a made one
    std::shared_future<std::vector<std::uint8_t>> wav;  // a made clip as WAV bytes
    Mix_Chunk* chunk = nullptr;
    bool failed = false;
  };
  struct Pending {
    std::string clip;
    bool loop = false;
  };

  static std::size_t Index(AudioChannel channel) { return channel == AudioChannel::Music ? 1 : 0; }
  Clip* Find(std::string_view name);
  // The clip's sound, loaded on first use; null when unknown or broken, or
  // (unless `wait`) not made yet.
  Mix_Chunk* Chunk(std::string_view name, bool wait);
  int MainChannel(AudioChannel channel) const;
  void ApplyVolume(int mixerChannel) const;
  void StartMusic(Mix_Chunk* chunk, bool loop);

  Log& log_;
  SdlSession session_;
  bool open_ = false;
  std::vector<Clip> clips_;
  std::thread maker_;
  std::atomic<bool> stopMaking_{false};
  std::array<float, 2> volume_{1, 1};
  // For each mixer channel: which of our channels it plays for, and its
  // one-shot volume scale.
  std::array<AudioChannel, kChannels> owner_{};
  std::array<float, kChannels> scale_{};
  std::optional<Pending> pendingMusic_;
  std::set<std::string, std::less<>> unknownLogged_;
};

}  // namespace fenomen
