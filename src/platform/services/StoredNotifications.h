#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>

#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationSchedule.h"
#include "platform/services/ReminderTimers.h"

namespace fenomen {

class BackgroundJobs;
class Log;
class MainThreadQueue;
class NotificationDisplay;

// Local notifications kept in the data folder ("notifications.json"), so the
// schedule survives restarts. The file is read on first use and rewritten
// whole (temp file + rename) after every change. A damaged file is renamed
// aside ("notifications.json.corrupt-..."), logged, and the schedule starts
// empty. A notification that falls due while the game runs is shown through
// the display (when there is one) and marked delivered; one that fell due
// while the game was not running is marked missed instead of popping up late.
// Finished entries are dropped a week after their fire time.
//
// With UseTimers, reminders are also handed to the user's service manager as
// timers, so they fire while the game is closed; the game then never shows
// them itself. Cancelling one stops its timer, whoever cancels it.
class StoredNotifications : public LocalNotifications {
 public:
  static constexpr std::int64_t kKeepFinishedSeconds = 7 * 24 * 3600;
  // A timer may fire up to a minute late; one due sooner stays with the game.
  static constexpr std::int64_t kTimerLeadSeconds = 60;

  // An empty `dataDir` keeps the schedule in memory only.
  StoredNotifications(const std::filesystem::path& dataDir, Log& log,
                      NotificationDisplay* display = nullptr);
  ~StoredNotifications() override;
  StoredNotifications(const StoredNotifications&) = delete;
  StoredNotifications& operator=(const StoredNotifications&) = delete;

  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification, std::string_view channelId) override;
  NotificationStatus Status(int id) const override;
  void Cancel(int id) override;
  void Update(std::int64_t nowUnix) override;

  void SetDisplay(NotificationDisplay* display) { display_ = display; }
  // The schedule as it stands.
  const NotificationSchedule& Current() const;
  const std::filesystem::path& FilePath() const { return file_; }

  // Asks once, off the main thread, whether a user service manager answers;
  // if it does, every pending reminder due in more than a minute goes to a
  // timer from the next Update on. The answers arrive through `queue` (the
  // engine's, drained once a frame), which must outlive this. One log line
  // says which way reminders are delivered.
  void UseTimers(MainThreadQueue& queue);
  // Blocks until the service manager has answered everything asked so far
  // (the answers still wait in the queue).
  void WaitForTimers();
  // Removes every notification and stops the timers of the pending ones
  // (the save is being wiped).
  void CancelAll();

 private:
  enum class TimerState { Off, Asking, On, Unavailable };

  void Load() const;
  void Save();
  int NextId();
  void HandOverToTimers(std::int64_t nowUnix);
  void StopTimer(int id);
  void ProbeAnswered(const HelperExit& answer);
  void HandedOver(int id, bool ok, const HelperExit& answer);

  std::filesystem::path file_;
  Log& log_;
  NotificationDisplay* display_;
  // Read lazily: a default that gets replaced never touches the file.
  mutable NotificationSchedule schedule_;
  mutable bool loaded_ = false;
  mutable bool writable_ = true;       // false when a damaged file could not be moved aside
  mutable std::set<int> earlierRuns_;  // ids read from the file, until the first Update
  bool saveFailureLogged_ = false;

  ReminderTimers timers_;
  MainThreadQueue* queue_ = nullptr;
  TimerState timerState_ = TimerState::Off;
  std::set<int> handing_;  // asked of the manager, no answer yet
  std::set<int> settled_;  // handed over, found waiting or refused in this run
  // Answers still in the queue when this is gone find it expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::unique_ptr<BackgroundJobs> jobs_;  // last: its thread ends before the rest goes
};

}  // namespace fenomen
