// Schedules notifications in a loop until it is killed, printing the index of
// each one once Schedule has returned. The kill test of the stored schedule
// starts it.
//
// Usage: notification_writer DIR FIRST_INDEX
//   notification j: title "n<j>", text of j%400 'x's, fire time j
#include <unistd.h>

#include <fmt/format.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/StoredNotifications.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: notification_writer DIR FIRST_INDEX\n");
    return 2;
  }
  fenomen::Log log;
  log.SetEchoLevel(fenomen::LogLevel::Error);
  fenomen::StoredNotifications center(argv[1], log);
  center.RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
  for (std::int64_t j = std::strtoll(argv[2], nullptr, 10);; ++j) {
    fenomen::LocalNotification n;
    n.title = fmt::format("n{}", j);
    n.text = std::string(static_cast<std::size_t>(j % 400), 'x');
    n.fireTime = j;
    if (center.Schedule(n, "channel_id") == fenomen::LocalNotifications::kNoId) return 1;
    // Only after Schedule returned: this line is the acknowledgement.
    const std::string line = fmt::format("{}\n", j);
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 1;
    }
  }
}
