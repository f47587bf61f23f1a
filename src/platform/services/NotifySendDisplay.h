#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DetachedProcesses.h"
#include "platform/services/NotificationDisplay.h"

namespace fenomen {

class Log;

// Shows notifications through the desktop's notification service by starting
// `notify-send` from PATH directly (an argument vector, never a shell). When
// it is not there, one log line says so and nothing is shown.
class NotifySendDisplay : public NotificationDisplay {
 public:
  explicit NotifySendDisplay(Log& log, std::string program = "notify-send")
      : log_(log), program_(std::move(program)) {}
  NotifySendDisplay(const NotifySendDisplay&) = delete;
  NotifySendDisplay& operator=(const NotifySendDisplay&) = delete;

  bool Show(const StoredNotification& notification) override;

  // The program's arguments after its name: options, then "--" so a title
  // starting with '-' is never read as an option, the title and the body.
  static std::vector<std::string> Arguments(const StoredNotification& notification);
  // Control characters become spaces and the text is cut to a sane length.
  static std::string PlainText(std::string_view text);
  // The body may carry markup; the game's text is shown as it is.
  static std::string EscapeMarkup(std::string_view text);

 private:
  Log& log_;
  std::string program_;
  DetachedProcesses processes_;
  bool missingLogged_ = false;
};

}  // namespace fenomen
