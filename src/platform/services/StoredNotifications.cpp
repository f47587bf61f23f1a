/*
 * Keeps the schedule in memory, saves it after changes and settles each reminder once it falls
 * due. The file is loaded on first use. Update marks due entries, shows those the game is
 * responsible for, drops old ones and then hands distant ones to the service manager. That
 * handover runs as background jobs whose results return through the main queue, so the schedule is
 * changed there and not by the worker. handing_ holds ids whose job is still open, settled_ those
 * already answered in this run.
 */
#include "platform/services/StoredNotifications.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/NotificationDisplay.h"

namespace fenomen {

namespace {

// Unknown and Scheduled are not finished, so an entry still waiting is never dropped for its age.
bool IsFinished(NotificationStatus status) {
  return status == NotificationStatus::Delivered || status == NotificationStatus::Missed;
}

bool SameChannel(const NotificationChannel& a, const NotificationChannel& b) {
  return a.id == b.id && a.name == b.name && a.description == b.description &&
         a.importance == b.importance;
}

// Where a damaged file goes: beside it, named by the time, never over another.
std::filesystem::path AsidePath(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string base = file.string() + fmt::format(".corrupt-{:%Y%m%d-%H%M%S}", local);
  std::filesystem::path aside = base;
  std::error_code ec;
  // Two damaged files within one second would get the same name; the second gets "-2", the next
  // "-3". If the check itself fails, exists gives false and the loop ends.
  for (int n = 2; std::filesystem::exists(aside, ec); ++n)
    aside = base + fmt::format("-{}", n);
  return aside;
}

// A write cut short by a crash leaves its temp file behind; one left for a
// minute is nobody's any more (a live writer renames it within milliseconds).
void RemoveStaleTempFiles(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  // A folder that cannot be opened, for example before the first save, gives an empty iteration
  // and no exception.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const auto written = std::filesystem::last_write_time(entry.path(), ec);
    // The file may have been renamed or removed since it was listed; then there is nothing to
    // judge.
    if (ec) continue;
    if (std::filesystem::file_time_type::clock::now() - written > std::chrono::minutes(1)) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

}  // namespace

StoredNotifications::StoredNotifications(const std::filesystem::path& dataDir, Log& log,
                                         NotificationDisplay* display)
    : log_(log), display_(display) {
  // Without a data folder file_ stays empty, and Load and Save then leave the disk alone.
  if (!dataDir.empty()) file_ = dataDir / NotificationSchedule::kFileName;
}

StoredNotifications::~StoredNotifications() = default;

const NotificationSchedule& StoredNotifications::Current() const {
  Load();
  return schedule_;
}

// Const because queries load too. The public calls that read or change entries begin with it, so
// nothing is added to a schedule the file would later replace.
void StoredNotifications::Load() const {
  if (loaded_) return;
  // Set before reading, so a failed load is not tried again in this run.
  loaded_ = true;
  if (file_.empty()) return;
  RemoveStaleTempFiles(file_);
  std::string error;
  if (auto read = NotificationSchedule::Read(file_, error)) {
    schedule_ = std::move(*read);
    // Update needs these ids to tell a reminder missed while the game was closed from one that
    // fell due in this run.
    for (const auto& n : schedule_.notifications)
      earlierRuns_.insert(n.id);
    return;
  }
  const auto aside = AsidePath(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // Never write over a file we could not read and could not keep.
    writable_ = false;
    log_.Error(
        "notifications: {} is unreadable ({}) and cannot be moved to {} ({}); the schedule is "
        "kept in memory for this run",
        file_.string(), error, aside.string(), ec.message());
    return;
  }
  log_.Error("notifications: {} is unreadable ({}); moved it to {} and starting an empty schedule",
             file_.string(), error, aside.string());
}

void StoredNotifications::Save() {
  // writable_ is false after a damaged file could not be moved away; saving would destroy it.
  if (file_.empty() || !writable_) return;
  std::string error;
  if (schedule_.Write(file_, error)) {
    // A series of failures gives one warning, and the first success after it gives this one line.
    if (saveFailureLogged_) log_.Info("notifications: {} is written again", file_.string());
    saveFailureLogged_ = false;
    return;
  }
  // Kept in memory; the next change tries again.
  if (!saveFailureLogged_) log_.Warning("notifications: schedule not saved: {}", error);
  saveFailureLogged_ = true;
}

int StoredNotifications::NextId() {
  // The counter stops at INT_MAX instead of overflowing, and that value itself is not handed out
  // from it.
  if (schedule_.nextId < INT_MAX) return schedule_.nextId++;
  // After two billion notifications, start over with the lowest free id.
  int id = 1;
  // With ids 1, 2 and 4 in the schedule this gives 3.
  while (schedule_.Find(id) != nullptr)
    ++id;
  return id;
}

void StoredNotifications::RegisterChannel(const NotificationChannel& channel) {
  Load();
  for (auto& c : schedule_.channels) {
    if (c.id != channel.id) continue;
    // Registering an identical channel again costs no disk write.
    if (SameChannel(c, channel)) return;
    c = channel;
    Save();
    return;
  }
  schedule_.channels.push_back(channel);
  Save();
}

// Adds the entry with the default in-game delivery; a timer comes from a later Update at the
// earliest. A time already past is accepted and falls due at the next Update.
int StoredNotifications::Schedule(const LocalNotification& notification,
                                  std::string_view channelId) {
  Load();
  if (schedule_.FindChannel(channelId) == nullptr) {
    log_.Warning("notifications: \"{}\" not scheduled: no channel \"{}\" is registered",
                 notification.title, channelId);
    return kNoId;
  }
  StoredNotification entry;
  entry.id = NextId();
  entry.channel = std::string(channelId);
  entry.notification = notification;
  schedule_.notifications.push_back(entry);
  log_.Debug("notifications: #{} \"{}\" scheduled for {}", entry.id, notification.title,
             notification.fireTime);
  Save();
  return entry.id;
}

NotificationStatus StoredNotifications::Status(int id) const {
  Load();
  const StoredNotification* n = schedule_.Find(id);
  return n != nullptr ? n->status : NotificationStatus::Unknown;
}

void StoredNotifications::Cancel(int id) {
  Load();
  const StoredNotification* n = schedule_.Find(id);
  // Cancelling an unknown or already dropped id does nothing.
  if (n == nullptr) return;
  // One being handed over may get its timer yet: the stop runs after that.
  if (n->delivery == NotificationDelivery::Timer || handing_.count(id) != 0) StopTimer(id);
  std::erase_if(schedule_.notifications, [id](const StoredNotification& e) { return e.id == id; });
  log_.Debug("notifications: #{} cancelled", id);
  Save();
}

void StoredNotifications::CancelAll() {
  Load();
  if (schedule_.notifications.empty()) return;
  for (const auto& n : schedule_.notifications) {
    const bool pending = n.status == NotificationStatus::Scheduled;
    // A timer whose reminder already fell due is skipped here, so clearing a long list does not
    // start a helper for each old entry.
    if ((pending && n.delivery == NotificationDelivery::Timer) || handing_.count(n.id) != 0)
      StopTimer(n.id);
  }
  log_.Debug("notifications: all {} cancelled", schedule_.notifications.size());
  schedule_.notifications.clear();
  Save();
}

void StoredNotifications::StopTimer(int id) {
  const auto report = [this, id](const HelperExit& result) {
    // A unit that is not loaded has fired or gone, which is as good as stopped.
    if (result.Ok() || result.code == ReminderTimers::kNotLoaded) {
      log_.Debug("notifications: timer {} stopped", ReminderTimers::UnitName(id));
      return;
    }
    log_.Warning("notifications: the timer {} could not be stopped ({}); it may still fire",
                 ReminderTimers::UnitName(id), result.Describe());
  };
  if (jobs_ == nullptr) {
    // Timers not in use here (the command line, a headless run): no frame
    // waits on it, so stop it on the spot.
    report(timers_.Stop(id));
    return;
  }
  // The worker only runs the command; the report is posted to the queue. The weak pointer lets a
  // report that arrives after this object is gone do nothing.
  jobs_->Run([this, id, report, alive = std::weak_ptr<char>(alive_), queue = queue_] {
    const HelperExit result = timers_.Stop(id);
    queue->Post([alive, report, result] {
      if (alive.lock()) report(result);
    });
  });
}

// Once jobs_ exists, StopTimer uses the worker as well. Until the probe's answer has been taken
// from the queue the state is Asking and no reminder is handed over.
void StoredNotifications::UseTimers(MainThreadQueue& queue) {
  if (jobs_ != nullptr) return;
  queue_ = &queue;
  jobs_ = std::make_unique<BackgroundJobs>();
  timerState_ = TimerState::Asking;
  jobs_->Run([this, alive = std::weak_ptr<char>(alive_), queue = queue_] {
    const HelperExit answer = timers_.Probe();
    queue->Post([this, alive, answer] {
      if (alive.lock()) ProbeAnswered(answer);
    });
  });
}

void StoredNotifications::WaitForTimers() {
  // Waits for the jobs only: their results still sit in the queue and take effect when it is
  // drained.
  if (jobs_ != nullptr) jobs_->WaitIdle();
}

void StoredNotifications::ProbeAnswered(const HelperExit& answer) {
  if (answer.Ok()) {
    timerState_ = TimerState::On;
    log_.Info(
        "notifications: reminders go to the user's service manager as timers, so they show "
        "while the game is closed too");
    return;
  }
  timerState_ = TimerState::Unavailable;
  log_.Info(
      "notifications: no user service manager answers (systemctl --user: {}); reminders show "
      "only while the game runs",
      answer.Describe());
}

void StoredNotifications::HandOverToTimers(std::int64_t nowUnix) {
  for (const auto& n : schedule_.notifications) {
    // A reminder too close to its time stays with its present delivery, since the handover might
    // not finish before it is due.
    if (n.status != NotificationStatus::Scheduled ||
        n.notification.fireTime < nowUnix + kTimerLeadSeconds)
      continue;
    // Each id is tried once per run. A failed attempt also counts as settled, so a refusal is not
    // repeated every second.
    if (handing_.count(n.id) != 0 || settled_.count(n.id) != 0) continue;
    handing_.insert(n.id);
    // A timer set in an earlier run may be gone (a restart of the session),
    // and one set just before a crash may be there already: look first.
    jobs_->Run([this, entry = n, alive = std::weak_ptr<char>(alive_), queue = queue_] {
      HelperExit result;
      // The job works on its own copy of the entry, because the list may grow or shrink meanwhile.
      // A timer found waiting counts as success without a second start.
      const bool waiting = timers_.Waiting(entry.id);
      if (!waiting) result = timers_.Start(entry);
      queue->Post([this, alive, id = entry.id, ok = waiting || result.Ok(), result] {
        if (alive.lock()) HandedOver(id, ok, result);
      });
    });
  }
}

void StoredNotifications::HandedOver(int id, bool ok, const HelperExit& answer) {
  handing_.erase(id);
  // Moves the id from open to answered; Update skips due entries while they are open and can
  // settle this one from now on.
  settled_.insert(id);
  StoredNotification* n = schedule_.Find(id);
  if (n == nullptr) return;  // cancelled meanwhile; its stop is on the way
  const NotificationDelivery delivery =
      ok ? NotificationDelivery::Timer : NotificationDelivery::InGame;
  if (ok) {
    log_.Debug("notifications: #{} waits in the timer {}", id, ReminderTimers::UnitName(id));
  } else {
    log_.Warning("notifications: #{} could not get a timer (systemd-run: {}); the game shows it",
                 id, answer.Describe());
  }
  // A reminder whose timer from an earlier run is still waiting keeps its delivery, so nothing is
  // written.
  if (n->delivery == delivery) return;
  n->delivery = delivery;
  Save();
}

// Called about once a second by PlatformServices::Pump. It writes the file at most once itself,
// however many entries change.
void StoredNotifications::Update(std::int64_t nowUnix) {
  Load();
  bool changed = false;
  for (auto& n : schedule_.notifications) {
    // An entry due exactly now counts as due.
    if (n.status != NotificationStatus::Scheduled || n.notification.fireTime > nowUnix) continue;
    // Not yet known who shows it: the manager's answer decides.
    if (handing_.count(n.id) != 0) continue;
    changed = true;
    if (n.delivery == NotificationDelivery::Timer) {
      // Its timer shows it, whether the game ran then or not.
      n.status = NotificationStatus::Delivered;
      log_.Info("notifications: #{} \"{}\" fell due; its timer shows it", n.id,
                n.notification.title);
      continue;
    }
    // Example: if the first look of a run is at 1500, a loaded in-game entry due at 1000 is
    // missed, while one due at 2000 is delivered normally, because the set is cleared below.
    if (earlierRuns_.count(n.id) != 0) {
      n.status = NotificationStatus::Missed;
      log_.Info("notifications: #{} \"{}\" fell due while the game was not running", n.id,
                n.notification.title);
      continue;
    }
    n.status = NotificationStatus::Delivered;
    log_.Info("notifications: #{} delivered: \"{}\"", n.id, n.notification.title);
    if (display_ != nullptr) display_->Show(n);
  }
  // Only the first look decides what was missed while the game was closed.
  earlierRuns_.clear();
  const auto dropped = std::erase_if(schedule_.notifications, [nowUnix](const auto& n) {
    // Finished entries stay for a while so Status can still answer for them; once dropped, their
    // id reads as Unknown.
    return IsFinished(n.status) && n.notification.fireTime < nowUnix - kKeepFinishedSeconds;
  });
  if (changed || dropped > 0) Save();
  // Last, so entries that just fell due are already settled and are not considered for a timer.
  if (timerState_ == TimerState::On) HandOverToTimers(nowUnix);
}

}  // namespace fenomen
