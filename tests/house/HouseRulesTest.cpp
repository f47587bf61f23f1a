/*
 * Checks the house's pure calculations with plain values, without an engine or a store: which
 * unlock steps run, how long a drift leg lasts, where the strip goes for the heroine's place, how
 * a pin's clock and ring read, and which scenes may show the collection badge. Larger tables are
 * parameterized suites whose rows are inputs with the expected result. Rows sit on and next to the
 * limits, so moving a limit by a little fails a row.
 */
#include "house/HouseRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace fenomen::house {
namespace {

struct StepsCase {
  const char* what;
  // Empty stands for a key that was never stored; a stored zero gives the same steps.
  std::optional<int> houseLock;
  float followers;
  std::vector<int> roomsRun;  // the rooms of the steps that run, in order
};

class UnlockStepsTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(UnlockStepsTest, RunsEveryStepReachedInOrderFromTheStoredCount) {
  const StepsCase& c = GetParam();
  std::vector<int> rooms;
  for (const UnlockStep& step : StepsToRun(c.houseLock, c.followers))
    rooms.push_back(step.room);
  EXPECT_EQ(rooms, c.roomsRun) << c.what;
}

// The stored count is where the run resumes. With 4 stored and 2,000,000 followers the first four
// steps are skipped and the fifth and sixth, rooms 5 and 9, run. Rooms follow the order of the
// steps, not their own numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, UnlockStepsTest,
    ::testing::Values(StepsCase{"below the first threshold", std::nullopt, 99999, {}},
                      StepsCase{"exactly the first threshold", std::nullopt, 100000, {2}},
                      StepsCase{"four thresholds at once", std::nullopt, 1200000, {2, 3, 8, 10}},
                      StepsCase{"a stored zero is no step yet", 0, 100000, {2}},
                      StepsCase{"later steps wait for the earlier", 4, 1200000, {}},
                      StepsCase{"resumes after the stored count", 4, 2000000, {5, 9}},
                      StepsCase{"all nine", std::nullopt, 5000000, {2, 3, 8, 10, 5, 9, 11, 12, 1}},
                      StepsCase{"nothing after the ninth", 9, 1e9f, {}}));

TEST(UnlockStepsTest, FourStepsEndAtTheFourthPosition) {
  const std::vector<UnlockStep> run = StepsToRun(std::nullopt, 1200000);
  ASSERT_EQ(run.size(), 4u);
  EXPECT_FLOAT_EQ(run.back().stripX, -1330);
  // A step holds the count that comes before it, so the fourth has before 3 and leaves 3 + 1 = 4.
  EXPECT_EQ(run.back().before + 1, 4);
}

struct DriftCase {
  float x;
  int right;
  int left;
};

class DriftTest : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DriftTest, LegsTakeTheirDurationFromWhereTheStripIs) {
  const DriftCase& c = GetParam();
  // The rightward leg moves the strip's x down to -2420 and the leftward leg moves it up to 2420.
  // Leftward from -1210 there are 3630 units to go, which at 121 a second is 30 s. A strip already
  // past the end, such as -3000 for the rightward leg, gets 0 and not a negative time.
  EXPECT_EQ(DriftRightSeconds(c.x), c.right) << c.x;
  EXPECT_EQ(DriftLeftSeconds(c.x), c.left) << c.x;
}

INSTANTIATE_TEST_SUITE_P(Table, DriftTest,
                         ::testing::Values(DriftCase{0, 20, 20}, DriftCase{1210, 35, 10},
                                           DriftCase{-1210, 10, 30}, DriftCase{2420, 40, 0},
                                           DriftCase{-2420, 0, 40}, DriftCase{0.4f, 20, 20},
                                           // just right of 0: half a minute to the far end
                                           DriftCase{1, 30, 20},
                                           // 60.5 and 181.5 round to the even neighbour
                                           DriftCase{7320.5f, 60, 0}, DriftCase{-3000, 0, 45}));

TEST(NearestTest, HalvesGoToTheEvenNeighbour) {
  // std::round would give 1 here and 3 for 2.5, since it takes halves away from zero.
  EXPECT_EQ(Nearest(0.5), 0);
  EXPECT_EQ(Nearest(1.5), 2);
  EXPECT_EQ(Nearest(2.5), 2);
  EXPECT_EQ(Nearest(-0.5), 0);
  EXPECT_EQ(Nearest(-1.5), -2);
  EXPECT_EQ(Nearest(2.6), 3);
}

struct WomanCase {
  float s;
  // Empty means the place lies between the stretches and gives no new scroll position.
  std::optional<int> pos;
};

class WomanPosTest : public ::testing::TestWithParam<WomanCase> {};

TEST_P(WomanPosTest, HerPlaceScrollsToItsStretch) {
  EXPECT_EQ(WomanPosFor(GetParam().s), GetParam().pos) << GetParam().s;
}

INSTANTIATE_TEST_SUITE_P(Table, WomanPosTest,
                         ::testing::Values(WomanCase{-1600, 2420}, WomanCase{-1500, std::nullopt},
                                           WomanCase{100, std::nullopt}, WomanCase{300, 720},
                                           WomanCase{500, std::nullopt}, WomanCase{1600, -430},
                                           WomanCase{2100, std::nullopt}, WomanCase{2500, -1240},
                                           WomanCase{3450, -2000}, WomanCase{3650, std::nullopt},
                                           WomanCase{3800, -2300}, WomanCase{4000, std::nullopt}));

TEST(PinClockTest, MinutesAreNotCappedAndTheRingFillsAsTimeRunsOut) {
  EXPECT_EQ(PinClock(60), "01:00");
  EXPECT_EQ(PinClock(0), "00:00");
  EXPECT_EQ(PinClock(59), "00:59");
  EXPECT_EQ(PinClock(3600), "60:00");
  EXPECT_EQ(PinClock(6005), "100:05");
  EXPECT_FLOAT_EQ(PinRing(60, 60), 0);
  // The ring shows the part that has run out: 15 of 60 s left is 1 - 15/60 = 0.75. It is held
  // between 0 and 1, and a length of 0 gives 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(PinRing(15, 60), 0.75f);
  EXPECT_FLOAT_EQ(PinRing(0, 60), 1);
  EXPECT_FLOAT_EQ(PinRing(-1, 60), 1);
  EXPECT_FLOAT_EQ(PinRing(90, 60), 0);
  EXPECT_FLOAT_EQ(PinRing(0, 0), 0);
}

TEST(CollectionBadgeSceneTest, NeitherTheSplashNorTheStoryIntro) {
  EXPECT_FALSE(CollectionBadgeScene(0, 120));
  // The intro is found by counting from the end of the scene list, at count minus 2: 118 of 120
  // and 58 of 60. The last scene, 119, is allowed.
  EXPECT_FALSE(CollectionBadgeScene(118, 120));
  EXPECT_TRUE(CollectionBadgeScene(1, 120));
  EXPECT_TRUE(CollectionBadgeScene(117, 120));
  EXPECT_TRUE(CollectionBadgeScene(119, 120));
  // A shorter list keeps its own intro out.
  EXPECT_FALSE(CollectionBadgeScene(58, 60));
  EXPECT_TRUE(CollectionBadgeScene(118, 60));
}

}  // namespace
}  // namespace fenomen::house
