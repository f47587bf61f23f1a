#include "platform/services/StoredTimedRewards.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"

namespace fenomen {

namespace {

std::int64_t ClampInterval(std::int64_t seconds) {
  return std::clamp(seconds, TimedRewards::kMinInterval, TimedRewards::kMaxInterval);
}

// The whole-number field `name` of `doc`, or nothing.
std::optional<std::int64_t> Whole(const nlohmann::json& doc, const char* name) {
  const auto it = doc.find(name);
  if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

}  // namespace

StoredTimedRewards::StoredTimedRewards(PrefStore& store, std::function<std::int64_t()> now,
                                       Log& log)
    : store_(store), now_(std::move(now)), log_(log) {}

std::optional<StoredTimedRewards::Countdown> StoredTimedRewards::Read(std::string_view id) {
  if (!store_.HasKey(id)) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(store_.GetString(id), nullptr, false);
  if (doc.is_object()) {
    const auto interval = Whole(doc, "interval");
    const auto left = Whole(doc, "left");
    const auto seen = Whole(doc, "seen");
    const bool intervalOk = interval && *interval >= kMinInterval && *interval <= kMaxInterval;
    if (intervalOk && !doc.contains("left") && !doc.contains("seen")) {
      return Countdown{*interval, *interval, 0, false};
    }
    if (intervalOk && left && seen && *left >= 0) {
      return Countdown{*interval, std::min(*left, *interval), *seen, true};
    }
  }
  if (reported_.emplace(id).second) {
    log_.Warning("timed reward {}: the stored countdown cannot be read; it starts over", id);
  }
  // As if never started: the game's next Start gives it a full countdown.
  store_.DeleteKey(id);
  return std::nullopt;
}

void StoredTimedRewards::Write(std::string_view id, const Countdown& countdown) {
  nlohmann::json doc = {{"interval", countdown.interval}};
  if (countdown.started) {
    doc["left"] = countdown.left;
    doc["seen"] = countdown.seen;
  }
  store_.SetString(id, doc.dump());
}

std::optional<StoredTimedRewards::Countdown> StoredTimedRewards::Current(std::string_view id) {
  std::optional<Countdown> countdown = Read(id);
  if (!countdown || !countdown->started) return countdown;
  const std::int64_t now = now_();
  if (now == countdown->seen) return countdown;
  if (now > countdown->seen) {
    // Both are clock readings, so the difference is never near the limits of
    // the type; the time left only ever shrinks to 0.
    const std::int64_t passed = now - countdown->seen;
    countdown->left = passed >= countdown->left ? 0 : countdown->left - passed;
  }
  countdown->seen = now;
  Write(id, *countdown);
  return countdown;
}

void StoredTimedRewards::Start(std::string_view id, std::int64_t seconds) {
  const std::optional<Countdown> countdown = Current(id);
  if (countdown && countdown->started) return;
  // An interval set before the start wins over the caller's first one.
  const std::int64_t interval = countdown ? countdown->interval : ClampInterval(seconds);
  Write(id, Countdown{interval, interval, now_(), true});
}

void StoredTimedRewards::SetInterval(std::string_view id, std::int64_t seconds) {
  const std::int64_t interval = ClampInterval(seconds);
  std::optional<Countdown> countdown = Current(id);
  if (!countdown) {
    Write(id, Countdown{interval, interval, 0, false});
    return;
  }
  if (countdown->interval == interval && countdown->left <= interval) return;
  countdown->interval = interval;
  countdown->left = std::min(countdown->left, interval);
  Write(id, *countdown);
}

std::int64_t StoredTimedRewards::SecondsLeft(std::string_view id) {
  const std::optional<Countdown> countdown = Current(id);
  return countdown && countdown->started ? countdown->left : -1;
}

bool StoredTimedRewards::Claim(std::string_view id) {
  std::optional<Countdown> countdown = Current(id);
  if (!countdown || !countdown->started || countdown->left > 0) return false;
  // Stored before the caller pays, so a crash in between loses a reward
  // rather than paying it twice.
  countdown->left = countdown->interval;
  Write(id, *countdown);
  return true;
}

}  // namespace fenomen
