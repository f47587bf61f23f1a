/*
 * Sends random input to the game from a seed and checks the report that comes back. Two tests
 * expect sound runs: the invariants hold, and one seed gives one trace. The other two plant a
 * fault, a bad save or a screen that cannot be left, to show that the driver notices it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "support/Monkey.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

// The suite's short runs of the random-input driver; scripts/monkey.sh runs
// it at length.
class MonkeyTest : public ::testing::Test {
 protected:
  // Points at the fixture's folder by default; tests that run more than one game replace dataDir
  // so that the runs do not share a save.
  test::MonkeyOptions Options(std::uint64_t seed, int actions) {
    test::MonkeyOptions options;
    options.assetsDir = FENOMEN_ASSETS_DIR;
    options.dataDir = dir_.Path();
    options.seed = seed;
    options.actions = actions;
    options.logToFile = false;
    return options;
  }
  // Puts the seed first, then the last actions, since the seed is what a rerun of the same failure
  // needs.
  static std::string Failure(const test::MonkeyReport& report) {
    std::string text = "seed " + std::to_string(report.seed) + ": " + report.failure;
    for (const std::string& line : report.lastActions)
      text += "\n  " + line;
    return text;
  }

  test::TempDir dir_;
};

TEST_F(MonkeyTest, RandomPlayKeepsEveryInvariant) {
  for (std::uint64_t seed : {11u, 12u}) {
    test::TempDir save;
    test::MonkeyOptions options = Options(seed, 1000);
    options.dataDir = save.Path();
    const test::MonkeyReport report = test::Monkey(options).Run();
    ASSERT_TRUE(report.Ok()) << Failure(report);
    EXPECT_EQ(report.actions, 1000);
    // At least one check for every checkEvery actions; the integer division drops an unfinished
    // last interval.
    EXPECT_GE(report.checks, 1000 / options.checkEvery);
    EXPECT_GT(report.launches, 1) << "it quits and comes back";
    EXPECT_TRUE(report.scenes.contains(1)) << "it got through the intro";
  }
}

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameRun) {
  auto trace = [&](std::uint64_t seed) {
    test::TempDir save;
    test::MonkeyOptions options = Options(seed, 400);
    options.dataDir = save.Path();
    const test::MonkeyReport report = test::Monkey(options).Run();
    EXPECT_TRUE(report.Ok()) << Failure(report);
    return report.trace;
  };
  const auto first = trace(5);
  EXPECT_EQ(trace(5), first);
  // Without this, a trace that ignored the seed or stayed empty would pass the comparison above.
  EXPECT_NE(trace(6), first);
}

TEST_F(MonkeyTest, ABrokenSaveIsReportedWithItsSeedAndLastActions) {
  {
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    PrefStore store(dir_.Path(), log);
    // At 21 characters the name breaks a rule on the save, so the report must name the key
    // although no action caused the fault.
    store.SetString("Nickname", "far too long a handle");
  }
  const test::MonkeyReport report = test::Monkey(Options(3, 100)).Run();
  EXPECT_THAT(report.failure, HasSubstr("\"Nickname\""));
  EXPECT_FALSE(report.lastActions.empty());
  EXPECT_EQ(report.seed, 3u);
}

TEST_F(MonkeyTest, AScreenThatSwallowsEveryTapIsADeadEnd) {
  test::MonkeyOptions options = Options(4, 3000);
  options.assetsDir = std::filesystem::path(FENOMEN_FIXTURES_DIR) / "monkey";
  // Low limits make the driver give up soon. The report must come before all 3000 actions are
  // spent, which the last check confirms.
  options.stuckAfterSeconds = 20;
  options.stuckAfterTaps = 10;
  const test::MonkeyReport report = test::Monkey(options).Run();
  EXPECT_THAT(report.failure, HasSubstr("without any change"));
  EXPECT_LT(report.actions, 3000);
}

}  // namespace
}  // namespace fenomen
