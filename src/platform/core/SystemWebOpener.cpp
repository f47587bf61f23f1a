/*
 * Checks an address, passes it to xdg-open as one argument and logs the outcome; true means the
 * program was started, not that a page appeared.
 */
#include "platform/core/SystemWebOpener.h"

#include <cstring>

#include "platform/core/Log.h"

namespace fenomen {

std::string WebAddressForLog(std::string_view url) {
  constexpr std::size_t kMax = 200;
  std::string out;
  for (char c : url.substr(0, kMax)) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b < 0x20 || b >= 0x7F ? '?' : c);
  }
  if (url.size() > kMax) out += "...";
  return out;
}

bool SystemWebOpener::Open(std::string_view url) {
  if (!IsSafeWebAddress(url)) {
    log_.Warning("web: refused to open \"{}\" (only http and https addresses)",
                 WebAddressForLog(url));
    return false;
  }
  const std::string address(url);
  const int rc = processes_.Start({"xdg-open", address});
  if (rc != 0) {
    log_.Warning("web: cannot start xdg-open for {}: {}", address, std::strerror(rc));
    return false;
  }
  log_.Info("web: opening {}", address);
  return true;
}

}  // namespace fenomen
