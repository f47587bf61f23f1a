#pragma once

#include <cstdint>

namespace fenomen {

// The one seedable generator behind every random draw (splitmix64 seeding a
// xoshiro256** stream), so the same seed and input give the same play.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // Uniform on a <= x < b; a when b <= a.
  int Range(int a, int b);
  // Uniform on a <= x <= b.
  float Range(float a, float b);
  // An index into a list of n entries: 0 <= i < n (0 when n <= 0).
  int Index(int n) { return Range(0, n); }
  // Uniform on 0 <= x <= 1.
  float Value01();

  std::uint64_t Next();

 private:
  std::uint64_t s_[4] = {};
};

}  // namespace fenomen
