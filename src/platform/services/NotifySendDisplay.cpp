/*
 * Turns a stored notification into a `notify-send` command line and starts it. Arguments cleans
 * the title and the body and escapes the body as well; Show puts the program's name in front and
 * reports whether the start worked.
 */
#include "platform/services/NotifySendDisplay.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace fenomen {

namespace {
// Notification popups show a line or two; longer text only hides the rest.
constexpr std::size_t kMaxCodePoints = 300;
}  // namespace

std::string NotifySendDisplay::PlainText(std::string_view text) {
  std::string clean = utf8::Sanitize(text);
  for (char& c : clean) {
    // Bytes of a multi-byte UTF-8 character are 0x80 or above, so replacing single bytes here
    // cannot break one.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return std::string(utf8::PrefixOfCodePoints(clean, kMaxCodePoints));
}

std::string NotifySendDisplay::EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::vector<std::string> NotifySendDisplay::Arguments(const StoredNotification& notification) {
  // Cut first, escaped second: the other order could cut "&amp;" in half.
  return {"--app-name=Fenomen", "--", PlainText(notification.notification.title),
          EscapeMarkup(PlainText(notification.notification.text))};
}

bool NotifySendDisplay::Show(const StoredNotification& notification) {
  std::vector<std::string> args = Arguments(notification);
  args.insert(args.begin(), program_);
  const int rc = processes_.Start(std::move(args));
  if (rc != 0) {
    // The flag limits the warning to the first failure; later ones just return false.
    if (!missingLogged_) {
      missingLogged_ = true;
      log_.Warning("notifications: cannot start {} ({}); notifications show in this log only",
                   program_, std::strerror(rc));
    }
    return false;
  }
  return true;
}

}  // namespace fenomen
