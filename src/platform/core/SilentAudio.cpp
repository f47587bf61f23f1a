/*
 * Appends every playback request to a public list and keeps a volume and a playing flag for each
 * of two slots, Music in one and any other channel in the other.
 */
#include "platform/core/SilentAudio.h"

#include <algorithm>

namespace fenomen {

void SilentAudio::Play(AudioChannel channel, std::string_view clip, bool loop) {
  calls.push_back({"Play", channel, std::string(clip), loop, 1});
  // A one-off clip also clears the flag a previous loop had set.
  playing_[Index(channel)] = loop;
}

// Leaves the playing flag alone, so a loop on the channel still counts as playing.
void SilentAudio::PlayOneShot(AudioChannel channel, std::string_view clip, float volumeScale) {
  calls.push_back({"PlayOneShot", channel, std::string(clip), false, volumeScale});
}

void SilentAudio::Stop(AudioChannel channel) {
  calls.push_back({"Stop", channel, {}, false, 1});
  playing_[Index(channel)] = false;
}

void SilentAudio::SetVolume(AudioChannel channel, float volume) {
  // Clamped before recording, so a request for 1.5 is logged as 1.
  volume = std::clamp(volume, 0.0f, 1.0f);
  calls.push_back({"SetVolume", channel, {}, false, volume});
  volume_[Index(channel)] = volume;
}

float SilentAudio::Volume(AudioChannel channel) const {
  return volume_[Index(channel)];
}

bool SilentAudio::IsPlaying(AudioChannel channel) const {
  return playing_[Index(channel)];
}

std::vector<std::string> SilentAudio::Played(AudioChannel channel) const {
  std::vector<std::string> out;
  for (const Request& r : calls) {
    if (r.channel == channel && (r.what == "Play" || r.what == "PlayOneShot"))
      out.push_back(r.clip);
  }
  return out;
}

}  // namespace fenomen
