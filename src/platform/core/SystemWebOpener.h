#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WebOpener.h"

namespace fenomen {

class Log;

// Opens safe http/https addresses with the desktop's xdg-open, started
// directly (no shell in between), without waiting for it, its output
// discarded. Anything else is refused and logged.
class SystemWebOpener : public WebOpener {
 public:
  explicit SystemWebOpener(Log& log) : log_(log) {}
  ~SystemWebOpener() override;

  bool Open(std::string_view url) override;

 private:
  // Collects finished xdg-open processes so none lingers as a zombie.
  void Reap();

  Log& log_;
  std::vector<pid_t> children_;
};

// Printable for a log line: control and non-ASCII bytes as '?', cut short.
std::string WebAddressForLog(std::string_view url);

}  // namespace fenomen
