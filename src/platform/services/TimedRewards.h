#pragma once

#include <cstdint>
#include <string_view>

namespace fenomen {

// Rewards that open once per interval of real time (a chest that pays every
// ten minutes), kept across launches and named by ids the game chooses.
// A countdown runs on the device's local clock, also while the game is
// closed, and counts only the time the clock moves forward: a clock set back
// never makes the wait longer than it was, and a clock set far ahead opens a
// reward once, never a pile of them.
class TimedRewards {
 public:
  static constexpr std::int64_t kMinInterval = 1;
  static constexpr std::int64_t kMaxInterval = 366LL * 24 * 3600;

  virtual ~TimedRewards() = default;

  // Starts `id`'s countdown unless it has one (a running countdown keeps its
  // time and its interval): of the interval set for it before, else of
  // `seconds`.
  virtual void Start(std::string_view id, std::int64_t seconds) = 0;
  // Sets `id`'s interval; the time left of a running countdown never exceeds
  // it, and one not started yet will start with it. Intervals are kept within
  // kMinInterval..kMaxInterval.
  virtual void SetInterval(std::string_view id, std::int64_t seconds) = 0;
  // Seconds until `id` opens, 0 once it is open; -1 when it was never started.
  virtual std::int64_t SecondsLeft(std::string_view id) = 0;
  // Takes `id`'s reward if it is open: true at most once per interval, and
  // the next countdown starts at once.
  virtual bool Claim(std::string_view id) = 0;
};

}  // namespace fenomen
