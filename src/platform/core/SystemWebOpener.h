#pragma once

#include <string>
#include <string_view>

#include "platform/core/DetachedProcesses.h"
#include "platform/core/WebOpener.h"

namespace fenomen {

class Log;

// Opens safe http/https addresses with the desktop's xdg-open, started
// directly (no shell in between), without waiting for it, its output
// discarded. Anything else is refused and logged.
class SystemWebOpener : public WebOpener {
 public:
  explicit SystemWebOpener(Log& log) : log_(log) {}

  bool Open(std::string_view url) override;

 private:
  Log& log_;
  DetachedProcesses processes_;
};

// Printable for a log line: control and non-ASCII bytes as '?', cut short.
std::string WebAddressForLog(std::string_view url);

}  // namespace fenomen
