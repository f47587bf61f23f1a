#pragma once

#include <string_view>

namespace fenomen {

class Log;

enum class DebugLogLevel { None = 0, Warn = 1, Error = 2, Event = 3, Default = 4, Verbose = 5 };

// The publisher's log: a line of level L is written when the debug level
// in force is not None and is at least L. Attached to the engine's log by
// the publisher's SDK at start-up; before that, or after it, lines go
// nowhere.
class ZavoDebug {
 public:
  static void Attach(Log& log, DebugLogLevel level);
  static void Detach(const Log& log);
  static DebugLogLevel Level() { return level_; }
  static void Log(DebugLogLevel level, std::string_view line);
  static void Reset();

 private:
  static inline fenomen::Log* log_ = nullptr;
  static inline DebugLogLevel level_ = DebugLogLevel::Default;
};

}  // namespace fenomen
