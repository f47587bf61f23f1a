/*
 * Checks countdown rewards that are kept in the preference store and measured with a wall clock
 * the test moves at will. Start begins a countdown or leaves a running one alone, Claim pays when
 * nothing is left and begins the next interval, and SecondsLeft reports the wait. Tables of steps
 * drive the clock, relaunches and taps, with payout and wait compared after each step. The further
 * tests cover changed and out-of-range intervals, unknown rewards, and stored values that cannot
 * be read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FixedClock.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/services/StoredTimedRewards.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

constexpr std::int64_t kNow = 1'767'225'600;  // 2026-01-01 00:00 UTC
constexpr std::int64_t kInterval = 600;
// Serves as the reward's name and as its key in the store, which lets a test look at or overwrite
// the stored countdown.
constexpr const char* kChest = "Chest";

// The service over a save in a temporary folder, on a clock the test moves.
// Relaunch() is a new process on the same save.
class TimedRewardsTest : public ::testing::Test {
 protected:
  TimedRewardsTest() {
    clock_.SetUnixSeconds(kNow);
    Relaunch();
  }

  // The old service goes first because it was given a reference to the old store, and both are
  // gone before the new store opens the same folder. The clock is left alone, and the lambda reads
  // it at each call, so later changes reach the service.
  void Relaunch() {
    rewards_.reset();
    store_.reset();
    store_ = std::make_unique<PrefStore>(dir_.Path(), log_);
    rewards_ = std::make_unique<StoredTimedRewards>(
        *store_, [this] { return clock_.UnixSeconds(); }, log_);
  }

  test::TempDir dir_;
  Log log_;
  FixedClock clock_;
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<StoredTimedRewards> rewards_;
};

// What happens to the clock and the game between two looks at the chest.
struct Step {
  enum Kind { Advance, SetClock, Relaunch, Claim, TapTwice } kind;
  std::int64_t seconds = 0;  // Advance: by; SetClock: to
  // After the step: whether it paid (Claim, TapTwice: the taps that paid) and
  // the seconds left.
  int paid = 0;
  std::int64_t left = 0;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(TimedRewardsTest, PaysOncePerIntervalWhateverTheClockAndTheLaunchesDo) {
  // Time once counted stays counted and a jump back adds nothing. In the last scenario 500 seconds
  // are left, a jump of a day ahead takes that to 0, and the return keeps it at 0, so the claim
  // pays. Time beyond the interval is not saved up: after ten years the first tap pays and the
  // second finds 600 left.
  const std::vector<Scenario> scenarios = {
      {"a plain countdown",
       {{Step::Advance, 599, 0, 1},
        {Step::Claim, 0, 0, 1},
        {Step::Advance, 1, 0, 0},
        {Step::Claim, 0, 1, kInterval},
        {Step::Advance, kInterval, 0, 0},
        {Step::Claim, 0, 1, kInterval}}},
      {"two taps on an open chest pay once",
       {{Step::Advance, kInterval, 0, 0}, {Step::TapTwice, 0, 1, kInterval}}},
      {"the time while the game is closed counts",
       {{Step::Advance, 100, 0, 500},
        {Step::Relaunch, 0, 0, 500},
        {Step::Advance, 450, 0, 50},
        {Step::Relaunch, 0, 0, 50},
        {Step::Advance, 50, 0, 0},
        {Step::Relaunch, 0, 0, 0},
        {Step::Claim, 0, 1, kInterval},
        {Step::Relaunch, 0, 0, kInterval},
        {Step::Claim, 0, 0, kInterval}}},
      {"a clock set back a day neither pays nor makes the wait longer",
       {{Step::Advance, 200, 0, 400},
        {Step::SetClock, kNow + 200 - 86400, 0, 400},
        {Step::Claim, 0, 0, 400},
        {Step::Advance, 400, 0, 0},
        {Step::Claim, 0, 1, kInterval}}},
      {"set back while the game is closed",
       {{Step::Advance, 300, 0, 300},
        {Step::Relaunch, 0, 0, 300},
        {Step::SetClock, kNow - 3 * 86400, 0, 300},
        {Step::Relaunch, 0, 0, 300},
        {Step::Advance, 299, 0, 1}}},
      {"a clock set ten years ahead pays one interval's reward, once",
       {{Step::SetClock, kNow + 10LL * 365 * 86400, 0, 0},
        {Step::TapTwice, 0, 1, kInterval},
        {Step::Relaunch, 0, 0, kInterval},
        {Step::Claim, 0, 0, kInterval},
        // Back to the true time: a full interval of it before the next.
        {Step::SetClock, kNow + 5, 0, kInterval},
        {Step::Claim, 0, 0, kInterval},
        {Step::Advance, kInterval - 1, 0, 1},
        {Step::Claim, 0, 0, 1},
        {Step::Advance, 1, 0, 0},
        {Step::Claim, 0, 1, kInterval}}},
      {"set ahead and back before the chest opened",
       {{Step::Advance, 100, 0, 500},
        {Step::SetClock, kNow + 100 + 86400, 0, 0},
        {Step::SetClock, kNow + 100, 0, 0},
        {Step::Claim, 0, 1, kInterval},
        {Step::Claim, 0, 0, kInterval}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // Start keeps a countdown it finds, so the former scenario's has to go: one of them ends with
    // 1 second left, and the assertion below wants the full 600.
    store_->DeleteAll();
    clock_.SetUnixSeconds(kNow);
    rewards_->Start(kChest, kInterval);
    ASSERT_EQ(rewards_->SecondsLeft(kChest), kInterval);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      const Step& step = scenario.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      int paid = 0;
      switch (step.kind) {
        case Step::Advance:
          clock_.Advance(static_cast<double>(step.seconds));
          break;
        case Step::SetClock:
          clock_.SetUnixSeconds(step.seconds);
          break;
        case Step::Relaunch:
          Relaunch();
          // The game starts the chest at every launch; a running one goes on.
          rewards_->Start(kChest, kInterval);
          break;
        case Step::Claim:
          paid = rewards_->Claim(kChest) ? 1 : 0;
          break;
        case Step::TapTwice:
          // Both claims see the same clock reading; the first starts the next interval, which
          // makes the second fail.
          paid = (rewards_->Claim(kChest) ? 1 : 0) + (rewards_->Claim(kChest) ? 1 : 0);
          break;
      }
      EXPECT_EQ(paid, step.paid);
      EXPECT_EQ(rewards_->SecondsLeft(kChest), step.left);
    }
  }
}

TEST_F(TimedRewardsTest, ANewIntervalCapsTheWaitAndAnUnknownRewardNeverPays) {
  // -1 stands for a reward with no countdown, as distinct from 0, which means open.
  EXPECT_EQ(rewards_->SecondsLeft(kChest), -1);
  EXPECT_FALSE(rewards_->Claim(kChest));
  EXPECT_FALSE(store_->HasKey(kChest)) << "looking starts nothing";

  rewards_->Start(kChest, 3600);
  clock_.Advance(100);
  // 100 of 3600 seconds have passed, so 3500 remain, and the 60 given here has no effect.
  // SetInterval then cuts the wait to 600, the smaller of the two.
  rewards_->Start(kChest, 60);
  EXPECT_EQ(rewards_->SecondsLeft(kChest), 3500) << "Start keeps a running countdown";
  rewards_->SetInterval(kChest, kInterval);
  EXPECT_EQ(rewards_->SecondsLeft(kChest), kInterval) << "never longer than the new interval";
  clock_.Advance(kInterval);
  ASSERT_TRUE(rewards_->Claim(kChest));
  EXPECT_EQ(rewards_->SecondsLeft(kChest), kInterval);

  // An interval set before the start waits for it and then wins.
  rewards_->SetInterval("Later", 60);
  EXPECT_EQ(rewards_->SecondsLeft("Later"), -1);
  EXPECT_FALSE(rewards_->Claim("Later"));
  clock_.Advance(1000);
  Relaunch();
  // The interval of 60 outlived the relaunch and beats the 3600 given here. The 1000 seconds
  // before the start do not count, or the reward would be open already.
  rewards_->Start("Later", 3600);
  EXPECT_EQ(rewards_->SecondsLeft("Later"), 60) << "a full countdown from the start";

  // Out-of-range intervals are kept within bounds.
  rewards_->Start("Zero", 0);
  EXPECT_EQ(rewards_->SecondsLeft("Zero"), TimedRewards::kMinInterval);
  rewards_->Start("Huge", INT64_MAX);
  EXPECT_EQ(rewards_->SecondsLeft("Huge"), TimedRewards::kMaxInterval);
}

TEST_F(TimedRewardsTest, ADamagedStoredCountdownStartsOverAndNeverPaysEarly) {
  // An entry with 0 left would be an open chest if it were believed. Here the text, its shape or
  // one of its fields is bad, so Claim must refuse and Start must begin a fresh 600 seconds.
  const std::vector<std::string> damaged = {
      "not json",
      R"({"interval": 600, "left": -5, "seen": 1767225600})",
      R"({"interval": 0, "left": 0, "seen": 1767225600})",
      R"({"interval": 600, "left": 0})",
      R"({"interval": "600", "left": 0, "seen": 1767225600})",
      R"([600, 0, 1767225600])",
      R"({"interval": 600, "left": 0, "seen": "yesterday"})",
  };
  for (const std::string& value : damaged) {
    SCOPED_TRACE(value);
    store_->SetString(kChest, value);
    EXPECT_FALSE(rewards_->Claim(kChest));
    rewards_->Start(kChest, kInterval);
    EXPECT_EQ(rewards_->SecondsLeft(kChest), kInterval);
  }
  // A value of the wrong type (an edited save) is damaged too.
  store_->SetInt(kChest, 0);
  EXPECT_FALSE(rewards_->Claim(kChest));
  EXPECT_TRUE(log_.Contains("timed reward Chest: the stored countdown cannot be read"));
}

}  // namespace
}  // namespace fenomen
