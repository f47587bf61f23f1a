/*
 * Synthesizes short clips and a music loop as arrays of samples. Render picks a recipe by name;
 * the recipe sizes a Mix, adds notes to it, and has Pcm scale the sum to 16 bits. Each note is an
 * oscillator multiplied by an envelope, with pitch given as a MIDI note number. Wav is a separate
 * step that puts a file header before finished samples. The sine table and the name list are
 * shared, built on first use and only read afterwards.
 */
#include "platform/sdl/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fenomen {

namespace {

constexpr double kTau = 6.283185307179586;

enum class Wave { Sine, Triangle, Bell, Reed };

// Attack, decay and release are in seconds; sustain is a fraction of full level. Recipes fill
// these by position, so the field order matters.
struct Envelope {
  double attack = 0.005;
  double decay = 0.08;
  double sustain = 0.6;  // level after the decay
  double release = 0.08;
};

// One sine period in a table: cheap enough to make the music at start-up.
class SineTable {
 public:
  SineTable() {
    for (std::size_t i = 0; i < kSize; ++i) {
      table_[i] = static_cast<float>(std::sin(kTau * static_cast<double>(i) / kSize));
    }
  }
  // `phase` in periods.
  float operator()(double phase) const {
    // Keeps the fractional part, for negative phases too: -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    // The mask wraps index 4096 to 0, which can arise when a tiny negative phase rounds p up to 1.
    return table_[static_cast<std::size_t>(p * kSize) & (kSize - 1)];
  }

 private:
  // Must stay a power of two, or the index mask would skip entries.
  static constexpr std::size_t kSize = 4096;
  std::array<float, kSize> table_{};
};

// A function-local static is initialized once, even when several threads make the first call
// together.
const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz. Fractions are allowed and serve
// for slight detuning.
double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Phase counts periods, while t is seconds since the note began and matters only to Bell. Bell and
// Reed can exceed 1, which is fine because Pcm rescales the finished mix.
float Oscillator(Wave wave, double phase, double t) {
  const SineTable& sine = Sine();
  switch (wave) {
    case Wave::Sine:
      return sine(phase);
    case Wave::Triangle: {
      const double p = phase - std::floor(phase);
      // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back; p = 0.25 and p = 0.75 both give
      // 0.
      return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    case Wave::Bell:
      // Inharmonic partials that die away faster than the fundamental.
      return sine(phase) + 0.45f * static_cast<float>(std::exp(-t * 9)) * sine(phase * 2.76) +
             0.25f * static_cast<float>(std::exp(-t * 16)) * sine(phase * 5.4);
    case Wave::Reed:
      return sine(phase) + 0.5f * sine(phase * 2) + 0.3f * sine(phase * 3) +
             0.15f * sine(phase * 4);
  }
  return 0;
}

// A zero attack or decay is never divided by, since its branch cannot then be entered.
double Level(const Envelope& e, double t, double length) {
  if (t < 0) return 0;
  double level;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  } else {
    level = e.sustain;
  }
  // The release fades whatever level the curve has at that moment. With sustain 0.7, length 0.07
  // and release 0.25, t = 0.195 is halfway through the fade and gives 0.35.
  if (t > length) level *= std::max(0.0, 1 - (t - length) / e.release);
  return level;
}

// A float mix that notes are added into; with `loop` set, sound past the end
// wraps to the start, so the clip repeats without a seam.
class Mix {
 public:
  Mix(double seconds, bool loop)
      : samples_(static_cast<std::size_t>(seconds * ClipSynth::kRate), 0.0f), loop_(loop) {}

  // A note of `length` seconds (plus its release) from `start`.
  void Note(double start, double length, double midi, double amp, Wave wave, const Envelope& env,
            double vibrato = 0, double bendPerSecond = 0) {
    const double total = length + env.release;
    const auto first = static_cast<std::size_t>(start * ClipSynth::kRate);
    const auto count = static_cast<std::size_t>(total * ClipSynth::kRate);
    const double freq = Midi(midi);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / ClipSynth::kRate;
      double f = freq;
      // The bend is in semitones per second: at -2, half a second lowers the pitch by one
      // semitone.
      if (bendPerSecond != 0) f *= std::pow(2.0, bendPerSecond * t / 12.0);
      // Vibrato is a fraction of the frequency, swung 5.5 times a second: 0.012 means 1.2 percent
      // either way.
      if (vibrato > 0) f *= 1 + vibrato * Sine()(t * 5.5);
      // Phase is accumulated because the frequency may change from sample to sample; multiplying
      // the current frequency by t would distort the glide.
      phase += f / ClipSynth::kRate;
      const auto v = static_cast<float>(amp * Level(env, t, length)) * Oscillator(wave, phase, t);
      std::size_t at = first + i;
      if (at >= samples_.size()) {
        // Later samples lie even further past the end, so a clip that does not loop can stop here.
        if (!loop_) break;
        at %= samples_.size();
      }
      samples_[at] += v;
    }
  }

  // Scales the mix so its loudest sample is `peak` (0..1) and converts it.
  std::vector<std::int16_t> Pcm(double peak) const {
    float loudest = 0;
    for (const float s : samples_)
      loudest = std::max(loudest, std::abs(s));
    // A silent mix would divide by zero, so it stays silent. Otherwise the loudest sample lands on
    // the peak: 0.8 gives 26214. Note amplitudes therefore matter only relative to each other, and
    // a peak above 1 would not fit 16 bits.
    const double k = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      out[i] = static_cast<std::int16_t>(std::lround(samples_[i] * k));
    }
    return out;
  }

 private:
  std::vector<float> samples_;
  bool loop_;
};

// A jingle written as (note, start, length) in beats.
struct Step {
  double note;
  double start;
  double length;
};

std::vector<std::int16_t> Jingle(const std::vector<Step>& steps, double beat, Wave wave,
                                 const Envelope& env, double peak = 0.8) {
  // The latest end is searched for because steps may overlap as chords, so the last one listed
  // need not finish last. Four notes ending at beat 5.5 of 0.09 s end at 0.495 s; a release of
  // 0.08 and the 0.02 margin make 0.595 s.
  double end = 0;
  for (const Step& s : steps)
    end = std::max(end, (s.start + s.length) * beat);
  Mix mix(end + env.release + 0.02, false);
  for (const Step& s : steps)
    mix.Note(s.start * beat, s.length * beat, s.note, 0.3, wave, env);
  return mix.Pcm(peak);
}

std::vector<std::int16_t> Fail() {
  // A sad trombone: three sinking notes, then a long wobbling one.
  const Envelope env{0.04, 0.1, 0.8, 0.08};
  Mix mix(1.5, false);
  mix.Note(0.00, 0.22, 67, 0.3, Wave::Reed, env);
  mix.Note(0.28, 0.22, 66, 0.3, Wave::Reed, env);
  mix.Note(0.56, 0.22, 65, 0.3, Wave::Reed, env);
  // This note wobbles by 1.2 percent and sinks two semitones a second. With its release it ends at
  // 1.46 s, inside the 1.5 s mix.
  mix.Note(0.84, 0.5, 64, 0.3, Wave::Reed, {0.04, 0.1, 0.8, 0.12}, 0.012, -2.0);
  return mix.Pcm(0.7);
}

std::vector<std::int16_t> Coin() {
  const Envelope env{0.002, 0.05, 0.7, 0.25};
  Mix mix(0.45, false);
  mix.Note(0, 0.07, 83, 0.3, Wave::Triangle, env);
  // Starts as the first note's release begins, so the two overlap. It ends at 0.42 s, within the
  // mix.
  mix.Note(0.07, 0.1, 88, 0.3, Wave::Triangle, env);
  return mix.Pcm(0.7);
}

std::vector<std::int16_t> Chime(double first, double second) {
  const Envelope env{0.003, 0.2, 0.0, 0.05};
  Mix mix(second > 0 ? 0.45 : 0.35, false);
  mix.Note(0, 0.3, first, 0.3, Wave::Bell, env);
  if (second > 0) mix.Note(0.09, 0.3, second, 0.3, Wave::Bell, env);
  return mix.Pcm(0.55);
}

// Steps that share a start beat sound together as a chord. The number after each step list is the
// beat in seconds.
std::vector<std::int16_t> Challenge(int which) {
  const Envelope pluck{0.004, 0.09, 0.5, 0.08};
  const Envelope bell{0.003, 0.25, 0.15, 0.12};
  const Envelope brass{0.02, 0.06, 0.8, 0.1};
  switch (which) {
    case 1:  // C major climbing, even eighths
      return Jingle({{72, 0, 1}, {76, 1, 1}, {79, 2, 1}, {84, 3, 2.5}}, 0.09, Wave::Triangle,
                    pluck);
    case 2:  // D major, dotted
      return Jingle({{74, 0, 1.5}, {78, 1.5, 0.5}, {81, 2, 1.5}, {86, 3.5, 3}}, 0.08, Wave::Bell,
                    bell);
    case 3:  // A minor pentatonic run
      return Jingle({{69, 0, 1}, {72, 1, 1}, {74, 2, 1}, {76, 3, 1}, {79, 4, 1}, {81, 5, 3}}, 0.06,
                    Wave::Reed, pluck, 0.7);
    case 4:  // F major "ta-da"
      return Jingle({{65, 0, 1}, {69, 0, 1}, {72, 0, 1}, {77, 1.3, 4}, {81, 1.3, 4}, {84, 1.3, 4}},
                    0.11, Wave::Triangle, brass);
    case 5:  // E major sparkle, very quick
      return Jingle({{76, 0, 1}, {80, 1, 1}, {83, 2, 1}, {88, 3, 1}, {92, 4, 4}}, 0.05, Wave::Bell,
                    bell);
    case 6:  // G major triplets to the octave
      return Jingle({{67, 0, 1}, {71, 1, 1}, {74, 2, 1}, {79, 3, 1.5}, {74, 4.5, 0.5}, {79, 5, 3}},
                    0.085, Wave::Sine, pluck);
    case 7:  // B flat major up and back
      return Jingle({{70, 0, 1}, {74, 1, 1}, {77, 2, 1}, {82, 3, 1}, {77, 4, 1}, {82, 5, 3}}, 0.07,
                    Wave::Triangle, pluck);
    default:  // a fanfare: three shorts, a long, then the chord
      return Jingle({{72, 0, 0.6},
                     {72, 0.7, 0.6},
                     {72, 1.4, 0.6},
                     {79, 2.1, 1.6},
                     {84, 3.9, 3},
                     {76, 3.9, 3},
                     {79, 3.9, 3}},
                    0.08, Wave::Reed, brass, 0.7);
  }
}

std::vector<std::int16_t> Music(const std::atomic<bool>* stop) {
  // I - V - vi - IV in C, one bar each at 80 beats a minute: 12 seconds.
  constexpr double kBeat = 0.75;
  constexpr double kBar = 4 * kBeat;
  const std::array<std::array<int, 3>, 4> chords{
      {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}}};
  const std::array<int, 4> roots{48, 43, 45, 41};
  // Exactly four bars long, so the release of the last bar wraps to the start: its pad runs from 9
  // s to 12.6 s, and the last 0.6 s is mixed under the opening.
  Mix mix(4 * kBar, true);
  const Envelope pad{0.6, 0.8, 0.7, 0.9};
  const Envelope arp{0.01, 0.25, 0.15, 0.2};
  const Envelope bass{0.05, 0.4, 0.6, 0.4};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    // Checked once before each bar, so a stop set during the last bar still yields the full clip.
    if (stop != nullptr && *stop) return {};
    const double at = static_cast<double>(bar) * kBar;
    for (const int note : chords[bar]) {
      mix.Note(at, kBar - 0.3, note, 0.10, Wave::Sine, pad);
      // The 0.06 semitone offset puts note 60 at about 262.5 Hz against 261.6 Hz, a beat of just
      // under one a second.
      mix.Note(at, kBar - 0.3, note + 0.06, 0.06, Wave::Sine, pad);  // a slow chorus
    }
    mix.Note(at, kBar / 2 - 0.2, roots[bar], 0.16, Wave::Sine, bass);
    mix.Note(at + kBar / 2, kBar / 2 - 0.2, roots[bar], 0.12, Wave::Sine, bass);
    // Entries 0 to 2 pick a chord note and 3 means the lowest one an octave up. In the first bar 3
    // gives 72, which the extra octave below turns into 84.
    const std::array<int, 8> pattern{0, 1, 2, 3, 2, 1, 2, 3};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      const int step = pattern[i];
      const int note =
          step == 3 ? chords[bar][0] + 12 : chords[bar][static_cast<std::size_t>(step)];
      mix.Note(at + static_cast<double>(i) * kBeat / 2, kBeat / 2, note + 12, 0.05, Wave::Triangle,
               arp);
    }
  }
  return mix.Pcm(0.5);
}

// Writes little-endian values into a buffer sized beforehand.
class Writer {
 public:
  // The buffer must already have its full size: writes go by index and do not grow it. The writer
  // keeps a reference, so the buffer must outlive it.
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void U16(std::uint16_t v) {
    out_[at_++] = static_cast<std::uint8_t>(v);
    out_[at_++] = static_cast<std::uint8_t>(v >> 8);
  }
  // The array size of 5 accepts only four-letter literals with their terminator, which is not
  // written.
  void Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
      out_[at_++] = static_cast<std::uint8_t>(tag[i]);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t at_ = 0;
};

}  // namespace

const std::vector<std::string>& ClipSynth::Names() {
  // Must be kept in step with Render: a name listed only here would pass Makes yet render as
  // empty.
  static const std::vector<std::string> names{
      "bgmusic",    "challenge1", "challenge2", "challenge3", "challenge4",
      "challenge5", "challenge6", "challenge7", "challenge8", "fail",
      "textcel",    "textcel2",   "coin"};
  return names;
}

bool ClipSynth::Makes(std::string_view name) {
  const auto& names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::int16_t> ClipSynth::Render(std::string_view name, const std::atomic<bool>* stop) {
  if (name == "fail") return Fail();
  if (name == "coin") return Coin();
  if (name == "textcel") return Chime(88, 0);
  if (name == "textcel2") return Chime(91, 96);
  if (name == "bgmusic") return Music(stop);
  // The size test comes before name[9] is read and also turns away longer names such as
  // "challenge10".
  if (name.starts_with("challenge") && name.size() == 10 && name[9] >= '1' && name[9] <= '8') {
    return Challenge(name[9] - '0');
  }
  return {};
}

std::vector<std::uint8_t> ClipSynth::Wav(const std::vector<std::int16_t>& pcm, int rate) {
  constexpr std::uint32_t kHeader = 44;
  const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out(kHeader + bytes);
  Writer w(out);
  w.Tag("RIFF");
  // This size leaves out the tag and the size field itself, 8 bytes: one second at 44100 has 88200
  // data bytes and stores 88236.
  w.U32(kHeader - 8 + bytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(static_cast<std::uint32_t>(rate));
  // Bytes per second: two bytes for each mono sample.
  w.U32(static_cast<std::uint32_t>(rate) * 2);
  w.U16(2);
  w.U16(16);
  w.Tag("data");
  w.U32(bytes);
  // The unsigned cast keeps the bit pattern, so -1 is written as FF FF.
  for (const std::int16_t s : pcm)
    w.U16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace fenomen
