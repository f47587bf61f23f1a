/*
 * Sorts each address into one of two lists and returns whether it passed the check.
 */
#include "platform/core/RecordingWebOpener.h"

#include "platform/core/Log.h"
#include "platform/core/SystemWebOpener.h"

namespace fenomen {

bool RecordingWebOpener::Open(std::string_view url) {
  if (!IsSafeWebAddress(url)) {
    // The list keeps the full address; the log gets WebAddressForLog's form.
    refused.emplace_back(url);
    log_.Warning("web: refused to open \"{}\" (only http and https addresses)",
                 WebAddressForLog(url));
    return false;
  }
  opened.emplace_back(url);
  log_.Info("web: would open {}", url);
  return true;
}

}  // namespace fenomen
