#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/TimedRewards.h"

namespace fenomen {

class Log;
class PrefStore;

// The timed rewards of this machine: each countdown is a text in the saved
// state under its id ({"interval": 600, "left": 540, "seen": <Unix seconds>};
// {"interval": 600} for one whose interval was set before it started),
// so it lives through relaunches and goes with a save's export, import and
// reset. Every call reads the clock and counts the seconds since the last
// reading it kept; a reading earlier than that one (the clock was set back)
// counts nothing. A stored value that cannot be read counts as never started
// (the game's next Start gives it a full countdown), so a damaged save never
// pays early.
class StoredTimedRewards : public TimedRewards {
 public:
  // `now` gives the local clock's Unix seconds.
  StoredTimedRewards(PrefStore& store, std::function<std::int64_t()> now, Log& log);

  void Start(std::string_view id, std::int64_t seconds) override;
  void SetInterval(std::string_view id, std::int64_t seconds) override;
  std::int64_t SecondsLeft(std::string_view id) override;
  bool Claim(std::string_view id) override;

 private:
  struct Countdown {
    std::int64_t interval = 0;
    std::int64_t left = 0;
    std::int64_t seen = 0;  // the clock when the time left was last counted
    bool started = true;    // false: only its interval was set so far
  };

  // The stored countdown brought up to the clock (and stored again when that
  // changed it); nothing when `id` was never started.
  std::optional<Countdown> Current(std::string_view id);
  std::optional<Countdown> Read(std::string_view id);
  void Write(std::string_view id, const Countdown& countdown);

  PrefStore& store_;
  std::function<std::int64_t()> now_;
  Log& log_;
  std::set<std::string, std::less<>> reported_;  // ids whose damage was logged
};

}  // namespace fenomen
