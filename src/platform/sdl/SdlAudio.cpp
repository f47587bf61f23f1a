/*
 * Plays named clips through SDL_mixer, loading each one when it is first needed. The constructor
 * fills clips_ and starts a worker that synthesizes the made clips and passes them over through
 * futures; clips_ itself stays with the caller's side. Play and PlayOneShot get their sound from
 * Chunk and set a channel's owner and scale before starting it. Music whose clip is not ready is
 * parked in pendingMusic_ until Update can start it. When the device did not open, open_ stays
 * false and the playing calls return early.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/sdl/ClipSynth.h"

namespace fenomen {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectsChannel = 1;
constexpr int kOneShotGroup = 1;  // channels 2 .. kChannels-1
// 23 ms at 44.1 kHz: a tap still sounds at once (a player hears a delay
// from about 45 ms), the device closes quickly, and the mixer wakes half as
// often as at 512 (each wake costs more than the mixing).
constexpr int kBufferFrames = 1024;
constexpr const char* kThemeDir = "/usr/share/sounds/freedesktop/stereo/";

struct ThemeClip {
  const char* name;
  const char* file;
};
// Sound theme files that fit the game's sounds.
constexpr ThemeClip kThemeClips[] = {
    {"pop", "audio-volume-change.oga"}, {"message", "message.oga"},
    {"complete", "complete.oga"},       {"bell", "bell.oga"},
    {"error", "dialog-error.oga"},      {"shutter", "camera-shutter.oga"},
};

// The mixer converts a clip in a buffer sized for the widest step of the
// conversion (four times a mono clip's final size); only the start is kept.
void ShrinkToFit(Mix_Chunk* chunk) {
  // A chunk with allocated at 0 does not own its buffer, so that must not be resized. If the
  // realloc fails, the old buffer is still valid and stays in place.
  if (chunk == nullptr || chunk->allocated == 0 || chunk->alen == 0) return;
  if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) {
    chunk->abuf = static_cast<Uint8*>(fitted);
  }
}

int MixerVolume(float v) {
  // Rounds rather than truncates: 0.7 * 128 = 89.6 becomes 90. The clamp also keeps negatives out,
  // which Mix_Volume would take as a query and not as a new volume.
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::vector<std::string> SdlAudio::ClipNames() {
  std::vector<std::string> names;
  for (const ThemeClip& c : kThemeClips)
    names.emplace_back(c.name);
  for (const std::string& n : ClipSynth::Names())
    names.push_back(n);
  return names;
}

SdlAudio::SdlAudio(Log& log) : log_(log), session_(SDL_INIT_AUDIO) {
  owner_.fill(AudioChannel::Effects);
  owner_[kMusicChannel] = AudioChannel::Music;
  scale_.fill(1);
  if (!session_.Ok()) {
    log_.Warning("audio: no sound device ({}); the game runs silent", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    log_.Warning("audio: no sound device ({}); the game runs silent", Mix_GetError());
    return;
  }
  open_ = true;
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(2);  // music and effects; one-shots never take them
  // With kChannels at 16 this groups channels 2 to 15, so 14 one-shots can overlap.
  Mix_GroupChannels(2, kChannels - 1, kOneShotGroup);

  for (const ThemeClip& c : kThemeClips) {
    clips_.push_back({c.name, std::filesystem::path(kThemeDir) / c.file, {}, nullptr, false});
  }
  // The made clips come from a worker; each becomes usable as it is done.
  std::vector<std::promise<std::vector<std::uint8_t>>> promises(ClipSynth::Names().size());
  // Each future must be taken before the promises move into the worker. The same index into
  // Names() pairs a clip with its promise on both sides.
  for (std::size_t i = 0; i < promises.size(); ++i) {
    clips_.push_back({ClipSynth::Names()[i], {}, promises[i].get_future().share(), nullptr, false});
  }
  maker_ = std::thread([this, promises = std::move(promises)]() mutable {
    for (std::size_t i = 0; i < promises.size(); ++i) {
      if (stopMaking_) {
        // An empty result still completes the future; a promise destroyed without a value would
        // make get() throw.
        promises[i].set_value({});
        continue;
      }
      promises[i].set_value(ClipSynth::Wav(ClipSynth::Render(ClipSynth::Names()[i], &stopMaking_)));
    }
  });
}

SdlAudio::~SdlAudio() {
  // The flag goes up before the join so the worker can cut its remaining work short. The join is
  // needed even on early exit, as destroying a joinable thread ends the program.
  stopMaking_ = true;
  if (maker_.joinable()) maker_.join();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Clip& c : clips_) {
    if (c.chunk != nullptr) Mix_FreeChunk(c.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

SdlAudio::Clip* SdlAudio::Find(std::string_view name) {
  for (Clip& c : clips_) {
    // The pointer stays good because clips_ does not grow after the constructor.
    if (c.name == name) return &c;
  }
  return nullptr;
}

Mix_Chunk* SdlAudio::Chunk(std::string_view name, bool wait) {
  Clip* clip = Find(name);
  if (clip == nullptr) {
    // The insert succeeds only for a new name, so a clip asked for every frame is logged once.
    if (unknownLogged_.insert(std::string(name)).second) {
      log_.Warning("audio: no clip named \"{}\"", utf8::Sanitize(name));
    }
    return nullptr;
  }
  // A failure is remembered and not retried. This return also keeps the code below from touching
  // wav again after it has been cleared.
  if (clip->chunk != nullptr || clip->failed) return clip->chunk;
  if (!clip->file.empty()) {
    clip->chunk = Mix_LoadWAV(clip->file.c_str());
  } else {
    // A zero timeout only polls. With wait set, get() below blocks until the worker has reached
    // this clip.
    if (!wait && clip->wav.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return nullptr;
    }
    const std::vector<std::uint8_t>& wav = clip->wav.get();
    if (!wav.empty())
      clip->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    clip->wav = {};  // the chunk holds its own copy of the sound
  }
  ShrinkToFit(clip->chunk);
  if (clip->chunk == nullptr) {
    clip->failed = true;
    log_.Warning("audio: cannot load clip \"{}\": {}", clip->name, Mix_GetError());
  }
  return clip->chunk;
}

int SdlAudio::MainChannel(AudioChannel channel) const {
  return channel == AudioChannel::Music ? kMusicChannel : kEffectsChannel;
}

void SdlAudio::ApplyVolume(int mixerChannel) const {
  // The owner's volume times the channel's own scale: 0.5 * 0.25 = 0.125, which gives mixer volume
  // 16 of 128.
  Mix_Volume(mixerChannel,
             MixerVolume(volume_[Index(owner_[static_cast<std::size_t>(mixerChannel)])] *
                         scale_[static_cast<std::size_t>(mixerChannel)]));
}

void SdlAudio::StartMusic(Mix_Chunk* chunk, bool loop) {
  owner_[kMusicChannel] = AudioChannel::Music;
  scale_[kMusicChannel] = 1;
  // Set before playing, so the first samples already have the right volume. A loop count of -1
  // repeats without end, 0 plays once.
  ApplyVolume(kMusicChannel);
  Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::Update() {
  if (!pendingMusic_) return;
  if (Mix_Chunk* chunk = Chunk(pendingMusic_->clip, false)) {
    StartMusic(chunk, pendingMusic_->loop);
    pendingMusic_.reset();
  } else if (Clip* clip = Find(pendingMusic_->clip); clip == nullptr || clip->failed) {
    // This clip will never be ready; keeping the request would leave MusicWaiting() true for good.
    pendingMusic_.reset();
  }
}

void SdlAudio::Play(AudioChannel channel, std::string_view clip, bool loop) {
  if (!open_) return;
  if (channel == AudioChannel::Music) {
    pendingMusic_.reset();
    // The old music stops even when the new clip is unknown or unfinished, so there may be silence
    // until Update starts it.
    Mix_HaltChannel(kMusicChannel);
    if (Mix_Chunk* chunk = Chunk(clip, false)) {
      StartMusic(chunk, loop);
    } else if (Clip* c = Find(clip); c != nullptr && !c->failed) {
      pendingMusic_ = Pending{std::string(clip), loop};  // still being made
    }
    return;
  }
  // Effects are not parked like music: the call may block until the clip is made. A null result
  // leaves the current effect playing.
  Mix_Chunk* chunk = Chunk(clip, true);
  if (chunk == nullptr) return;
  owner_[kEffectsChannel] = AudioChannel::Effects;
  scale_[kEffectsChannel] = 1;
  ApplyVolume(kEffectsChannel);
  Mix_PlayChannel(kEffectsChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::PlayOneShot(AudioChannel channel, std::string_view clip, float volumeScale) {
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(clip, true);
  if (chunk == nullptr) return;
  int free = Mix_GroupAvailable(kOneShotGroup);
  if (free < 0) {
    free = Mix_GroupOldest(kOneShotGroup);  // every one busy: cut the oldest
    // The mixer plays on its own, so channels can finish between the two queries and leave no
    // oldest one to cut.
    if (free < 0) return;
    Mix_HaltChannel(free);
  }
  // The owner ties a one-shot to the volume and Stop of the channel it was asked for, even if that
  // is Music.
  owner_[static_cast<std::size_t>(free)] = channel;
  scale_[static_cast<std::size_t>(free)] = std::clamp(volumeScale, 0.0f, 1.0f);
  ApplyVolume(free);
  Mix_PlayChannel(free, chunk, 0);
}

void SdlAudio::Stop(AudioChannel channel) {
  if (channel == AudioChannel::Music) pendingMusic_.reset();
  if (!open_) return;
  for (int c = 0; c < kChannels; ++c) {
    const bool mine =
        c == MainChannel(channel) || (c >= 2 && owner_[static_cast<std::size_t>(c)] == channel);
    if (mine) Mix_HaltChannel(c);
  }
}

void SdlAudio::SetVolume(AudioChannel channel, float volume) {
  // Stored even without a device, so Volume() still returns what was set.
  volume_[Index(channel)] = std::clamp(volume, 0.0f, 1.0f);
  if (!open_) return;
  owner_[static_cast<std::size_t>(MainChannel(channel))] = channel;
  for (int c = 0; c < kChannels; ++c) {
    if (owner_[static_cast<std::size_t>(c)] == channel) ApplyVolume(c);
  }
}

float SdlAudio::Volume(AudioChannel channel) const {
  return volume_[Index(channel)];
}

bool SdlAudio::IsPlaying(AudioChannel channel) const {
  // Waiting music counts as playing, so a caller that polls this does not take it for stopped and
  // ask again.
  if (channel == AudioChannel::Music && pendingMusic_) return true;
  if (!open_) return false;
  for (int c = 0; c < kChannels; ++c) {
    const bool mine =
        c == MainChannel(channel) || (c >= 2 && owner_[static_cast<std::size_t>(c)] == channel);
    if (mine && Mix_Playing(c) != 0) return true;
  }
  return false;
}

}  // namespace fenomen
