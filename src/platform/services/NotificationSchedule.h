#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LocalNotifications.h"

namespace fenomen {

// Who shows a notification when it falls due.
enum class NotificationDelivery {
  InGame,  // the running game; one due while it is closed is missed
  Timer,   // the user's service manager, whether the game runs or not
};

std::string_view NotificationDeliveryName(NotificationDelivery delivery);
std::optional<NotificationDelivery> ParseNotificationDelivery(std::string_view name);

// One entry of the schedule: what was scheduled, where, how it stands and
// who shows it.
struct StoredNotification {
  int id = 0;
  std::string channel;
  LocalNotification notification;
  NotificationStatus status = NotificationStatus::Scheduled;
  NotificationDelivery delivery = NotificationDelivery::InGame;
};

// The local notifications as kept in the data folder ("notifications.json"),
// so they survive restarts and the command line can list them.
class NotificationSchedule {
 public:
  static constexpr const char* kFileName = "notifications.json";

  std::vector<NotificationChannel> channels;
  std::vector<StoredNotification> notifications;  // in scheduling order
  int nextId = 1;

  const NotificationChannel* FindChannel(std::string_view id) const;
  StoredNotification* Find(int id);
  const StoredNotification* Find(int id) const;

  // Reads a schedule file; a missing file is an empty schedule. nullopt, with
  // the reason in `error`, when the file cannot be read or is damaged.
  static std::optional<NotificationSchedule> Read(const std::filesystem::path& file,
                                                  std::string& error);
  // Writes the whole schedule to a temporary file beside `file`, flushes it
  // to the disk and renames it over `file`, so a crash at any moment leaves
  // either the old schedule or the new one, never a torn file.
  bool Write(const std::filesystem::path& file, std::string& error) const;

  nlohmann::json ToJson() const;
  static std::optional<NotificationSchedule> FromJson(const nlohmann::json& doc,
                                                      std::string& error);
};

}  // namespace fenomen
