#pragma once

#include <string>
#include <string_view>

#include "platform/core/AudioOutput.h"
#include "platform/core/Behaviour.h"
#include "platform/core/CheckedText.h"

namespace fenomen {

class Registry;

const char* CheckAudioChannel(std::string_view value);

// Plays clips on one of the two sound channels through the engine's audio
// output. A channel has one level, so a source owns its channel's level while
// it plays: Play and PlayOneShot set the channel to `volume` first (one
// source per channel is the expected setup, the sound manager's).
class AudioSource : public Behaviour {
 public:
  static void Bind(Registry& registry);

  CheckedText<& CheckAudioChannel> channel = "effects";  // "effects" | "music"
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void Awake() override;
  // playOnAwake plays each time the source is switched on; a looping source
  // that is switched off or destroyed stops its channel.
  void OnEnable() override;
  void OnDisable() override;

  // Plays `clip`, replacing what the channel plays (looping when `loop`).
  void Play();
  // Plays a clip once over whatever the channel plays.
  void PlayOneShot(const std::string& oneShot, float volumeScale = 1);
  // The "PlayOneShot" operation (an operation takes one argument at most).
  void PlayOneShotClip(const std::string& oneShot) { PlayOneShot(oneShot, 1); }
  void Stop();
  bool IsPlaying() const;
  // The channel's level (0..1); also this source's `volume`.
  void SetVolume(float level);
  float Volume() const;

  AudioChannel Channel() const;

 private:
  bool loopStarted_ = false;
};

}  // namespace fenomen
