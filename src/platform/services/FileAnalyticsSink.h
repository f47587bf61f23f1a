#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsSink.h"

namespace fenomen {

class Log;

// The events file: one JSON object per line in `folder`/events.jsonl,
//   {"time":"2026-01-01T12:00:00.250Z","service":"ProductAnalytics",
//    "operation":"Design","eventId":"House_Unlocked"}
// with the UTC time of the system clock. Each event is opened, appended in
// one write and closed, so nothing waits in a buffer and a crash loses at
// most the event being written. A line that would take the file past the
// limit first moves it to events.jsonl.1 (the older ones move up, the oldest
// of `generations` goes). A failure (no folder, a directory in the way, a
// full disk) is logged once until writing works again; the event is dropped
// and nothing is thrown.
class FileAnalyticsSink : public AnalyticsSink {
 public:
  static constexpr std::uintmax_t kDefaultLimitBytes = 1 << 20;
  static constexpr int kDefaultGenerations = 3;

  FileAnalyticsSink(std::filesystem::path folder, Log& log,
                    std::uintmax_t limitBytes = kDefaultLimitBytes,
                    int generations = kDefaultGenerations);

  void Write(const AnalyticsEvent& event) override;

  const std::filesystem::path& FilePath() const { return path_; }
  // events.jsonl.<n>; 0 is the file being written.
  std::filesystem::path Generation(int n) const;
  // True while writes fail.
  bool Failing() const { return failing_; }

  // ISO-8601 in UTC with milliseconds: "2026-01-01T12:00:00.250Z".
  static std::string UtcTimestamp(std::chrono::system_clock::time_point time);

 private:
  // Appends the whole line or nothing; `error` says why not.
  bool Append(const std::string& line, std::string& error, bool mayRotate = true);
  bool Rotate(std::string& error);
  void NoteFailure(std::string_view error);

  std::filesystem::path folder_;
  std::filesystem::path path_;
  Log& log_;
  std::uintmax_t limitBytes_;
  int generations_;
  bool failing_ = false;
};

}  // namespace fenomen
