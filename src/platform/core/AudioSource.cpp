/*
 * Forwards a component's play, stop and volume requests to the shared audio output, on the channel
 * named in its data. The channel does not belong to one source, so the volume is pushed before
 * each sound, and loopStarted_ remembers whether this source's last Play was a loop that OnDisable
 * has to end.
 */
#include "platform/core/AudioSource.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

// Returns null for an accepted name, otherwise the text describing what was expected.
const char* CheckAudioChannel(std::string_view value) {
  return value == "effects" || value == "music" ? nullptr : "\"effects\" or \"music\"";
}

namespace {
// Brings a level into 0..1: 1.7 becomes 1, -0.2 becomes 0, and NaN fails the comparison and also
// becomes 0.
float ClampLevel(float level) {
  return level >= 0 ? std::min(level, 1.0f) : 0.0f;
}
}  // namespace

AudioChannel AudioSource::Channel() const {
  return channel == "music" ? AudioChannel::Music : AudioChannel::Effects;
}

void AudioSource::Awake() {
  volume = ClampLevel(volume);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A clip that does not loop is left to finish after the source is switched off.
void AudioSource::OnDisable() {
  if (loopStarted_) Stop();
}

void AudioSource::Play() {
  AudioOutput& audio = GetEngine().Services().Audio();
  audio.SetVolume(Channel(), volume);
  audio.Play(Channel(), clip, loop);
  loopStarted_ = loop;
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
  AudioOutput& audio = GetEngine().Services().Audio();
  audio.SetVolume(Channel(), volume);
  audio.PlayOneShot(Channel(), oneShot, ClampLevel(volumeScale));
}

void AudioSource::Stop() {
  loopStarted_ = false;
  GetEngine().Services().Audio().Stop(Channel());
}

bool AudioSource::IsPlaying() const {
  return GetEngine().Services().Audio().IsPlaying(Channel());
}

void AudioSource::SetVolume(float level) {
  volume = ClampLevel(level);
  GetEngine().Services().Audio().SetVolume(Channel(), volume);
}

// Reads the channel's level from the output, which can differ from `volume` if another source has
// set it since.
float AudioSource::Volume() const {
  return GetEngine().Services().Audio().Volume(Channel());
}

void AudioSource::Bind(Registry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .Field("channel", &AudioSource::channel)
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("PlayOneShot", &AudioSource::PlayOneShotClip);
}

}  // namespace fenomen
