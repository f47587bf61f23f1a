#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

// The game's jingles and music, made in code: tuned notes (sine, triangle,
// bell and reed tones with attack-decay-sustain-release envelopes) mixed into
// 16-bit mono PCM. Every clip is the same for every run.
class ClipSynth {
 public:
  static constexpr int kRate = 44100;

  // The names this makes, the music first: "bgmusic", "challenge1" ..
  // "challenge8", "fail", "textcel", "textcel2", "coin".
  static const std::vector<std::string>& Names();
  static bool Makes(std::string_view name);
  // Mono PCM at kRate; empty for a name it does not make, or when `stop` is
  // set while it works (the music takes tens of milliseconds). "bgmusic"
  // loops seamlessly: its last sample runs into its first.
  static std::vector<std::int16_t> Render(std::string_view name,
                                          const std::atomic<bool>* stop = nullptr);
  // A RIFF WAVE file image of mono 16-bit PCM.
  static std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& pcm, int rate = kRate);
};

}  // namespace fenomen
