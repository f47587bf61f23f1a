#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fenomen {

// A channel notifications are posted on (the phone's settings list them).
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the platform's default importance
};

// One local notification as the game builds it.
struct LocalNotification {
  std::string title;
  std::string text;
  std::string largeIcon;
  std::int64_t fireTime = 0;  // Unix seconds
};

enum class NotificationStatus {
  Unavailable,  // the platform cannot tell
  Unknown,      // no such id (never scheduled, or cancelled)
  Scheduled,    // waiting for its fire time
  Delivered,    // shown
  Missed,       // fell due while the game was not running, so never shown
};

std::string_view NotificationStatusName(NotificationStatus status);
std::optional<NotificationStatus> ParseNotificationStatus(std::string_view name);

// The device's local notifications. Everything runs on the main thread.
class LocalNotifications {
 public:
  static constexpr int kNoId = -1;

  virtual ~LocalNotifications() = default;

  // Registers (or updates) a channel; registering it again is harmless.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules a notification on a registered channel and returns its id, or
  // kNoId (and a log line) when it cannot be scheduled.
  virtual int Schedule(const LocalNotification& notification, std::string_view channelId) = 0;
  virtual NotificationStatus Status(int id) const = 0;
  // Removes the notification, whatever its status; an unknown id is ignored.
  virtual void Cancel(int id) = 0;
  // Delivers what has fallen due by `nowUnix`. The engine calls this about
  // once a second.
  virtual void Update(std::int64_t nowUnix) = 0;
};

}  // namespace fenomen
