/*
 * Filters a line by level, then passes it with a "zavo: " prefix to the attached log. The log is
 * borrowed, so it has to be detached before it is destroyed.
 */
#include "ads/ZavoDebug.h"

#include "platform/core/Log.h"

namespace fenomen {

void ZavoDebug::Attach(fenomen::Log& log, DebugLogLevel level) {
  log_ = &log;
  level_ = level;
}

void ZavoDebug::Detach(const fenomen::Log& log) {
  // Detaching some other log leaves the present one attached.
  if (log_ == &log) log_ = nullptr;
}

void ZavoDebug::Reset() {
  log_ = nullptr;
  level_ = DebugLogLevel::Default;
}

void ZavoDebug::Log(DebugLogLevel level, std::string_view line) {
  if (log_ == nullptr || level_ == DebugLogLevel::None || level == DebugLogLevel::None) return;
  // At Default (4) a Verbose line (5) is dropped and an Event line (3) goes on.
  if (static_cast<int>(level) > static_cast<int>(level_)) return;
  switch (level) {
    case DebugLogLevel::Warn:
      log_->Warning("zavo: {}", line);
      break;
    case DebugLogLevel::Error:
      log_->Error("zavo: {}", line);
      break;
    case DebugLogLevel::Verbose:
      log_->Debug("zavo: {}", line);
      break;
    default:
      log_->Info("zavo: {}", line);
      break;
  }
}

}  // namespace fenomen
