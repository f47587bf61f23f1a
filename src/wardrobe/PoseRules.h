#pragma once

#include <span>

namespace fenomen {
class Random;
}

namespace fenomen::wardrobe {

// The house poses she may take: the first entries of 3, 5, 1, 2, 7, 8, 4, 9,
// 10, 11, 6, more of them as her follower count grows (two up to 100,000,
// all eleven above 5,000,000). A costume with its own sets (Harley) draws
// from 3, 5, 1, 2, 4, 6 in five steps.
std::span<const int> PoseSet(bool ownSets, float followers);
// One pose of the set, drawn uniformly.
int DrawPose(bool ownSets, float followers, Random& random);

}  // namespace fenomen::wardrobe
