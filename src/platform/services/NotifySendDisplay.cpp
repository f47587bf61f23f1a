#include "platform/services/NotifySendDisplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

extern char** environ;

namespace fenomen {

namespace {
// Notification popups show a line or two; longer text only hides the rest.
constexpr std::size_t kMaxCodePoints = 300;
}  // namespace

NotifySendDisplay::~NotifySendDisplay() {
  Reap();
}

void NotifySendDisplay::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

std::string NotifySendDisplay::PlainText(std::string_view text) {
  std::string clean = utf8::Sanitize(text);
  for (char& c : clean) {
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
  return {"--app-name=Fenomen", "--", PlainText(notification.notification.title),
          EscapeMarkup(PlainText(notification.notification.text))};
}

bool NotifySendDisplay::Show(const StoredNotification& notification) {
  Reap();
  std::vector<std::string> args = Arguments(notification);
  args.insert(args.begin(), program_);
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (!missingLogged_) {
      missingLogged_ = true;
      log_.Warning("notifications: cannot start {} ({}); notifications show in this log only",
                   program_, std::strerror(rc));
    }
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace fenomen
