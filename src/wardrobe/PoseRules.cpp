/*
 * A table of follower bands gives how many entries of a fixed pose list are open, and a draw picks
 * an index inside that prefix. The returned spans point into constants with static storage, so
 * they outlive the call.
 */
#include "wardrobe/PoseRules.h"

#include <array>

#include "platform/core/Random.h"

namespace fenomen::wardrobe {

namespace {

constexpr std::array<int, 11> kPoses = {3, 5, 1, 2, 7, 8, 4, 9, 10, 11, 6};
constexpr std::array<int, 6> kOwnPoses = {3, 5, 1, 2, 4, 6};

// A count above the length of its pose list would make first() read past the list.
struct Band {
  float upTo;  // followers at most
  int poses;
};

// Above the last band every pose is open.
constexpr std::array<Band, 9> kBands = {{
    {100000, 2},
    {500000, 3},
    {750000, 4},
    {1000000, 5},
    {1500000, 6},
    {2000000, 7},
    {2500000, 8},
    {3000000, 9},
    {5000000, 10},
}};
constexpr std::array<Band, 4> kOwnBands = {{
    {100000, 2},
    {500000, 3},
    {1500000, 4},
    {5000000, 5},
}};

template <std::size_t N, std::size_t B>
std::span<const int> Take(const std::array<int, N>& poses, const std::array<Band, B>& bands,
                          float followers) {
  // The first band that fits wins, so bands must ascend: 500,000 followers give 3 poses, 500,001
  // give 4.
  for (const Band& band : bands) {
    if (followers <= band.upTo) return std::span<const int>(poses).first(band.poses);
  }
  return poses;
}

}  // namespace

std::span<const int> PoseSet(bool ownSets, float followers) {
  return ownSets ? Take(kOwnPoses, kOwnBands, followers) : Take(kPoses, kBands, followers);
}

int DrawPose(bool ownSets, float followers, Random& random) {
  const std::span<const int> set = PoseSet(ownSets, followers);
  return set[static_cast<std::size_t>(random.Index(static_cast<int>(set.size())))];
}

}  // namespace fenomen::wardrobe
