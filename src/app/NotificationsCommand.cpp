/*
 * Prints the stored notification schedule as tab-separated lines. RunNotifications reads the file,
 * then passes free text through Field and times through FormatLocalTime, so that each entry stays
 * on one line with seven columns.
 */
#include "app/NotificationsCommand.h"

#include <fmt/format.h>

#include <ctime>
#include <ostream>

#include "app/AppOptions.h"
#include "platform/services/NotificationSchedule.h"

namespace fenomen {

namespace {

// One line per entry, so tabs and line breaks inside a field become spaces.
std::string Field(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    // The unsigned cast matters for UTF-8: byte 0xC3 is -61 as a signed char and would wrongly
    // pass as below 0x20.
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return text;
}

// Who shows it: its timer, the running game, or nobody any more.
std::string_view Delivery(const StoredNotification& n) {
  // A missed entry still carries its planned delivery, so the status is tested first.
  if (n.status == NotificationStatus::Missed) return "missed";
  return NotificationDeliveryName(n.delivery);
}

}  // namespace

std::string FormatLocalTime(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // The cast back catches a time_t too narrow for the value: 5000000000 does not fit in 32 bits
  // and is then printed as plain digits.
  if (static_cast<std::int64_t>(t) != unixSeconds || localtime_r(&t, &local) == nullptr) {
    return fmt::format("{}", unixSeconds);
  }
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

int RunNotifications(const AppOptions& options, std::ostream& out, std::ostream& err) {
  const auto file = options.DataDir() / NotificationSchedule::kFileName;
  std::string error;
  const auto schedule = NotificationSchedule::Read(file, error);
  if (!schedule) {
    err << "notifications: " << file.string() << ": " << error << "\n";
    return 1;
  }
  for (const auto& n : schedule->notifications) {
    out << n.id << '\t' << Field(n.channel) << '\t' << Field(n.notification.title) << '\t'
        << FormatLocalTime(n.notification.fireTime) << '\t' << NotificationStatusName(n.status)
        << '\t' << Delivery(n) << '\t' << Field(n.notification.text) << '\n';
  }
  return 0;
}

}  // namespace fenomen
