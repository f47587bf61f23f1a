/*
 * Lets the autoplayer answer three levels of the real game with a fixed seed and checks that its
 * summary counts the same events as a recording begun before the start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AutoPlayer.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

TEST(AutoplayEventsTest, TheSummaryCountsTheEventsTheRunSent) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  RecordingAnalyticsSink& sink = driver.RecordAnalytics();
  ASSERT_TRUE(driver.Start(0));
  AutoplayOptions options;
  options.levels = 3;
  options.rightRate = 0.5;
  options.seed = 4;
  const AutoplaySummary s = AutoPlayer(driver, options).Run();
  ASSERT_FALSE(s.stuck) << s.stuckReason;
  EXPECT_EQ(s.events, static_cast<int>(sink.events.size()));
  const auto answers = std::count_if(sink.events.begin(), sink.events.end(), [](const auto& e) {
    // Events without a partOne, such as Initialize, give null here and are not counted.
    const AnalyticsValue* part = e.Field("partOne");
    return part != nullptr && *part == AnalyticsValue(std::string("Answers"));
  });
  EXPECT_EQ(answers, 3) << "one report per answered level on a fresh save";
  EXPECT_EQ(sink.events.front().operation, "Initialize");
}

}  // namespace
}  // namespace fenomen
