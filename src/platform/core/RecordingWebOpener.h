#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WebOpener.h"

namespace fenomen {

class Log;

// Headless web opener: checks addresses like the real one and records them
// instead of starting a browser.
class RecordingWebOpener : public WebOpener {
 public:
  explicit RecordingWebOpener(Log& log) : log_(log) {}

  bool Open(std::string_view url) override;

  std::vector<std::string> opened;
  std::vector<std::string> refused;

 private:
  Log& log_;
};

}  // namespace fenomen
