/*
 * Builds systemd command lines for reminders and runs them through RunHelper. The static functions
 * only produce text, so a command can be inspected without starting anything; Start and Stop run
 * what they return. Start, Waiting and Stop derive the unit's name from the id alone, which is how
 * a later run finds a timer set by an earlier one.
 */
#include "platform/services/ReminderTimers.h"

#include <fmt/format.h>

#include <cerrno>
#include <ctime>

#include "platform/services/NotifySendDisplay.h"

namespace fenomen {

namespace {
// Past this year the service manager no longer takes calendar times.
constexpr int kLastCalendarYear = 2199;
}  // namespace

std::string ReminderTimers::UnitName(int id) {
  return fmt::format("fenomen-reminder-{}", id);
}

std::string ReminderTimers::CalendarTime(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  // The cast back catches a time that does not fit in time_t. An empty result means "no such
  // calendar time", and StartCommand then gives up.
  if (static_cast<std::int64_t>(t) != unixSeconds || gmtime_r(&t, &utc) == nullptr) return {};
  const int year = utc.tm_year + 1900;
  // Negative times land before 1970 and are refused here.
  if (year < 1970 || year > kLastCalendarYear) return {};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", year, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::vector<std::string> ReminderTimers::StartCommand(const StoredNotification& notification) {
  const std::string when = CalendarTime(notification.notification.fireTime);
  // Refusing an id of 0 or less keeps a default-constructed entry from getting a timer.
  if (notification.id <= 0 || when.empty()) return {};
  std::vector<std::string> command = {
      "systemd-run",
      "--user",
      "--unit=" + UnitName(notification.id),
      "--description=Fenomen reminder",
      "--on-calendar=" + when,
      "--timer-property=AccuracySec=1min",
      // A popup that fails (no desktop at that moment) leaves no unit behind.
      "--collect",
      "--",
      "notify-send",
  };
  for (auto& argument : NotifySendDisplay::Arguments(notification))
    command.push_back(std::move(argument));
  return command;
}

std::vector<std::string> ReminderTimers::StopCommand(int id) {
  if (id <= 0) return {};
  // The suffix picks the timer and not the service of the same name: id 7 gives
  // "fenomen-reminder-7.timer".
  return {"systemctl", "--user", "stop", UnitName(id) + ".timer"};
}

HelperExit ReminderTimers::Probe() const {
  return RunHelper({"systemctl", "--user", "show-environment"}, kProbeTimeout);
}

HelperExit ReminderTimers::Start(const StoredNotification& notification) const {
  auto command = StartCommand(notification);
  // An unusable id or time is reported as EINVAL without starting a program.
  if (command.empty()) return HelperExit{EINVAL};
  return RunHelper(std::move(command), kCommandTimeout);
}

bool ReminderTimers::Waiting(int id) const {
  if (id <= 0) return false;
  // Any failure counts as not waiting, including a manager that does not answer.
  return RunHelper({"systemctl", "--user", "is-active", "--quiet", UnitName(id) + ".timer"},
                   kCommandTimeout)
      .Ok();
}

HelperExit ReminderTimers::Stop(int id) const {
  auto command = StopCommand(id);
  if (command.empty()) return HelperExit{EINVAL};
  return RunHelper(std::move(command), kCommandTimeout);
}

}  // namespace fenomen
