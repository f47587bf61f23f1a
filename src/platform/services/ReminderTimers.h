#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HelperProgram.h"
#include "platform/services/NotificationSchedule.h"

namespace fenomen {

// Hands reminders to the user's service manager (systemd) as one-shot
// timers, so they fire whether or not the game runs. Every call starts
// systemd-run or systemctl from PATH with an argument vector, never a shell,
// and waits for it (a few seconds at most): call them off the main thread.
// Unit names are made only from the schedule's own ids
// ("fenomen-reminder-<id>"), so nothing but the game's own timers is ever
// stopped.
class ReminderTimers {
 public:
  // Asked at start-up; a session without a manager must not stall anything.
  static constexpr std::chrono::milliseconds kProbeTimeout{500};
  static constexpr std::chrono::milliseconds kCommandTimeout{3000};
  // systemctl's exit code when the unit is not loaded (already fired or gone).
  static constexpr int kNotLoaded = 5;

  // Whether a user service manager answers.
  HelperExit Probe() const;
  // Sets the reminder's timer; when it fires, notify-send shows the title
  // and the text.
  HelperExit Start(const StoredNotification& notification) const;
  // Whether the reminder's timer is set and waiting to fire.
  bool Waiting(int id) const;
  HelperExit Stop(int id) const;

  static std::string UnitName(int id);
  // The whole command line, program first; empty when the id or the time
  // cannot be turned into a timer.
  static std::vector<std::string> StartCommand(const StoredNotification& notification);
  static std::vector<std::string> StopCommand(int id);
  // "2026-01-02 09:30:00 UTC": the manager's calendar form, in UTC so the
  // machine's time zone cannot move it.
  static std::string CalendarTime(std::int64_t unixSeconds);
};

}  // namespace fenomen
