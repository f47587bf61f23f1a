/*
 * Four words of state, filled from one seed, feed Next, and every other draw is built on it, so
 * results depend on the seed and the order of calls.
 */
#include "platform/core/Random.h"

namespace fenomen {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances the local seed each time, so the four words differ and cannot all be zero, a
  // state Next would never leave.
  for (auto& s : s_)
    s = SplitMix(seed);
}

std::uint64_t Random::Next() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  // An empty range draws nothing, so the stream does not move.
  if (b <= a) return a;
  // Widened first because b - a can overflow int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t x = Next();
  // With span 10 the limit ends in 610, so the top six values are redrawn.
  while (x >= limit)
    x = Next();
  return static_cast<int>(a + static_cast<std::int64_t>(x % span));
}

float Random::Value01() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  const std::uint64_t bits = Next() >> 40;
  return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) {
  const float v = a + (b - a) * Value01();
  // Rounding may step just past b.
  if (a <= b) return v < a ? a : (v > b ? b : v);
  return v;
}

}  // namespace fenomen
