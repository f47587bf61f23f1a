#pragma once

#include <string_view>

namespace fenomen {

// True for an absolute http:// or https:// address with a host and no
// whitespace or control characters.
bool IsSafeWebAddress(std::string_view url);

// Opens a web address in the user's browser.
class WebOpener {
 public:
  virtual ~WebOpener() = default;
  // Opens only safe http/https addresses; returns false (and opens nothing)
  // for anything else.
  virtual bool Open(std::string_view url) = 0;
};

}  // namespace fenomen
