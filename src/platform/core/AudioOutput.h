#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

enum class AudioChannel { Effects, Music };

// The two sound channels. The desktop front end plays through SDL2_mixer; the
// headless one records what was asked.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays `clip` on the channel, replacing what it played (looping if asked).
  virtual void Play(AudioChannel channel, std::string_view clip, bool loop) = 0;
  // Plays `clip` once on top of whatever the channel plays.
  virtual void PlayOneShot(AudioChannel channel, std::string_view clip, float volumeScale) = 0;
  virtual void Stop(AudioChannel channel) = 0;
  virtual void SetVolume(AudioChannel channel, float volume) = 0;
  virtual float Volume(AudioChannel channel) const = 0;
  virtual bool IsPlaying(AudioChannel channel) const = 0;
  // The clip names this output can play.
  virtual std::vector<std::string> Clips() const = 0;
};

}  // namespace fenomen
