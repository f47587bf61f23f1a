/*
 * Checks Random by its draws: range and coverage, float bounds, repeatability and evenness. Each
 * test makes its own generator from a fixed seed, so the statistical limits do not give different
 * answers from run to run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace fenomen {
namespace {

TEST(RandomTest, IntegerDrawsStayInHalfOpenRangeAndReachEveryValue) {
  Random random(42);
  struct Case {
    int a;
    int b;
  };
  for (const Case c : {Case{0, 3}, Case{-5, 5}, Case{17, 18}, Case{0, 9}}) {
    std::set<int> seen;
    // The widest case has ten values, so even draws miss a given one with a chance of about
    // 0.9^2000.
    for (int i = 0; i < 2000; ++i) {
      const int v = random.Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.b - c.a) << c.a << ".." << c.b;
  }
  EXPECT_EQ(random.Range(4, 4), 4) << "an empty range gives its start";
  EXPECT_EQ(random.Index(0), 0);
}

TEST(RandomTest, FloatDrawsIncludeBothEnds) {
  Random random(7);
  float low = 1;
  float high = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = random.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // About 20 of the 200000 draws should fall within 1e-4 of each end.
  EXPECT_LT(low, 1e-4f);
  EXPECT_GT(high, 1 - 1e-4f);
  for (int i = 0; i < 1000; ++i) {
    const float v = random.Range(2.5f, 3.0f);
    ASSERT_GE(v, 2.5f);
    ASSERT_LE(v, 3.0f);
  }
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
  auto draw = [](std::uint64_t seed) {
    Random r(seed);
    std::vector<int> out;
    for (int i = 0; i < 32; ++i)
      out.push_back(r.Range(0, 1000));
    return out;
  };
  EXPECT_EQ(draw(99), draw(99));
  EXPECT_NE(draw(99), draw(100));
}

TEST(RandomTest, IndexDrawsAreEvenAcrossTheList) {
  Random random(3);
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i)
    ++counts[random.Index(3)];
  // For an even draw the standard deviation is about 82, so 400 allows nearly five of them.
  for (int c : counts)
    EXPECT_NEAR(c, 10000, 400);
}

}  // namespace
}  // namespace fenomen
