#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string_view>

#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationSchedule.h"

namespace fenomen {

class Log;
class NotificationDisplay;

// Local notifications kept in the data folder ("notifications.json"), so the
// schedule survives restarts. The file is read on first use and rewritten
// whole (temp file + rename) after every change. A damaged file is renamed
// aside ("notifications.json.corrupt-..."), logged, and the schedule starts
// empty. A notification that falls due while the game runs is shown through
// the display (when there is one) and marked delivered; one that fell due
// while the game was not running is marked missed instead of popping up late.
// Finished entries are dropped a week after their fire time.
class StoredNotifications : public LocalNotifications {
 public:
  static constexpr std::int64_t kKeepFinishedSeconds = 7 * 24 * 3600;

  // An empty `dataDir` keeps the schedule in memory only.
  StoredNotifications(const std::filesystem::path& dataDir, Log& log,
                      NotificationDisplay* display = nullptr);

  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification, std::string_view channelId) override;
  NotificationStatus Status(int id) const override;
  void Cancel(int id) override;
  void Update(std::int64_t nowUnix) override;

  void SetDisplay(NotificationDisplay* display) { display_ = display; }
  // The schedule as it stands.
  const NotificationSchedule& Current() const;
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Load() const;
  void Save();
  int NextId();

  std::filesystem::path file_;
  Log& log_;
  NotificationDisplay* display_;
  // Read lazily: a default that gets replaced never touches the file.
  mutable NotificationSchedule schedule_;
  mutable bool loaded_ = false;
  mutable bool writable_ = true;       // false when a damaged file could not be moved aside
  mutable std::set<int> earlierRuns_;  // ids read from the file, until the first Update
  bool saveFailureLogged_ = false;
};

}  // namespace fenomen
