/*
 * Translates notification statuses to their stored names and back, with both directions searching
 * one table so that they cannot drift apart.
 */
#include "platform/services/LocalNotifications.h"

#include <array>
#include <utility>

namespace fenomen {

namespace {
constexpr std::array<std::pair<NotificationStatus, std::string_view>, 5> kNames = {{
    {NotificationStatus::Unavailable, "unavailable"},
    {NotificationStatus::Unknown, "unknown"},
    {NotificationStatus::Scheduled, "scheduled"},
    {NotificationStatus::Delivered, "delivered"},
    {NotificationStatus::Missed, "missed"},
}};
}  // namespace

std::string_view NotificationStatusName(NotificationStatus status) {
  for (const auto& [value, name] : kNames) {
    if (value == status) return name;
  }
  return "unknown";
}

// The comparison is exact and case-sensitive: "missed" parses, while "Missed" gives nullopt, which
// the caller has to handle.
std::optional<NotificationStatus> ParseNotificationStatus(std::string_view name) {
  for (const auto& [value, text] : kNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace fenomen
