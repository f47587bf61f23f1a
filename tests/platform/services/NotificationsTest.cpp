/*
 * Checks that scheduled notifications are stored, shown once and kept through restarts, damaged
 * files and killed processes. Most tests pass the time to Update as a number, so days go by at
 * once, and play a restart by opening a second service on the same temporary folder. Titles
 * collected by a recording display tell what was shown, while Status and the file on disk tell
 * what was remembered. The later tests go outside the service: an engine that polls it, a script
 * run in place of notify-send, and a writer process killed at random moments.
 */
#include <signal.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/FixedClock.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/services/NotificationDisplay.h"
#include "platform/services/NotificationSchedule.h"
#include "platform/services/NotifySendDisplay.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/StoredNotifications.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Fire times and the values given to Update are whole Unix seconds, so days are added to them
// directly.
constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kNow = 1'767'225'600;  // 2026-01-01 00:00 UTC

// Keeps titles in the order they were shown, repeats included, so a second delivery of the same
// entry would be seen. It reports success each time.
class CountingDisplay : public NotificationDisplay {
 public:
  bool Show(const StoredNotification& n) override {
    shown.push_back(n.notification.title);
    return true;
  }
  std::vector<std::string> shown;
};

LocalNotification Note(std::string title, std::int64_t fireTime) {
  return {std::move(title), "text", "icon_0", fireTime};
}

// Binary mode keeps the bytes as they are, which the comparison with a damaged file needs. A file
// that can't be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks at names directly in the folder, not in subfolders, and matches the part anywhere in the
// name. The order of the result is not defined, so callers check its size before they take an
// element.
std::vector<fs::path> Leftovers(const fs::path& dir, std::string_view part) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
  }
  return found;
}

class NotificationsTest : public ::testing::Test {
 protected:
  NotificationsTest() { log_.SetEchoLevel(LogLevel::Error); }

  // A fresh service on the data folder, as after a restart.
  std::unique_ptr<StoredNotifications> Open() {
    // The service gets the fixture's log and a plain pointer to its display. Both are members, so
    // they outlive any service a test holds in a local variable, and display_ keeps its titles
    // across restarts.
    auto center = std::make_unique<StoredNotifications>(dir_.Path(), log_, &display_);
    center->RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    return center;
  }
  fs::path File() const { return dir_.Path() / NotificationSchedule::kFileName; }

  test::TempDir dir_;
  Log log_;
  CountingDisplay display_;
};

TEST_F(NotificationsTest, TheScheduleSurvivesARestartAndIdsAreNeverReused) {
  int a = 0;
  int b = 0;
  {
    auto center = Open();
    a = center->Schedule(Note("first", kNow + kDay), "channel_id");
    b = center->Schedule(Note("second", kNow + 2 * kDay), "channel_id");
    const int gone = center->Schedule(Note("gone", kNow + kDay), "channel_id");
    // Cancelling removes the entry altogether, so its id becomes as unknown as one never given
    // out.
    center->Cancel(gone);
    EXPECT_EQ(center->Status(gone), NotificationStatus::Unknown);
  }
  auto center = Open();
  EXPECT_EQ(center->Status(a), NotificationStatus::Scheduled);
  EXPECT_EQ(center->Status(b), NotificationStatus::Scheduled);
  const auto& stored = center->Current().notifications;
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].notification.title, "second");
  EXPECT_EQ(stored[1].notification.fireTime, kNow + 2 * kDay);
  EXPECT_EQ(stored[1].notification.largeIcon, "icon_0");
  EXPECT_EQ(stored[1].channel, "channel_id");
  ASSERT_NE(center->Current().FindChannel("channel_id"), nullptr);
  EXPECT_EQ(center->Current().FindChannel("channel_id")->importance, 3);
  // Not even the cancelled one's id comes back.
  const int c = center->Schedule(Note("third", kNow + kDay), "channel_id");
  // The cancelled entry took an id after b. If b were 2 and the cancelled one 3, a new 3 would be
  // a reuse, so c has to be above b + 1 even though the file no longer holds that entry.
  EXPECT_GT(c, b + 1);
  // No temporary file may be left beside the schedule once its writes are done.
  EXPECT_TRUE(Leftovers(dir_.Path(), ".tmp-").empty());
}

TEST_F(NotificationsTest, ADamagedScheduleIsMovedAsideAndTheServiceStartsEmpty) {
  // A sound beginning without its end: the cases below add a notifications list and the closing
  // brace, so the fault lies in the entries alone.
  const std::string valid =
      R"({"format": "fenomen-notifications", "version": 1, "nextId": 2, "channels": [],)";
  // One bad value spoils the whole file. The first cases are empty, cut short or of the wrong
  // shape. The last four are well-formed JSON with a single fault each: an unknown status, a fire
  // time given as text, an id used twice, and an unknown delivery.
  const std::vector<std::string> damaged = {
      "",
      "{\"format\": \"fenomen-notifications\", \"vers",
      "[1, 2, 3]",
      R"({"format": 7})",
      valid + R"("notifications": [{"id": 1, "channel": "c", "title": "t", "text": "", )"
              R"("largeIcon": "", "fireTime": 5, "status": "exploded"}]})",
      valid + R"("notifications": [{"id": 1, "channel": "c", "title": "t", "text": "", )"
              R"("largeIcon": "", "fireTime": "soon", "status": "scheduled"}]})",
      valid + R"("notifications": [{"id": 1, "channel": "c", "title": "t", "text": "", )"
              R"("largeIcon": "", "fireTime": 5, "status": "scheduled"}, {"id": 1, )"
              R"("channel": "c", "title": "t", "text": "", "largeIcon": "", "fireTime": 5, )"
              R"("status": "scheduled"}]})",
      valid + R"("notifications": [{"id": 1, "channel": "c", "title": "t", "text": "", )"
              R"("largeIcon": "", "fireTime": 5, "status": "scheduled", "delivery": "pigeon"}]})",
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(content);
    // Also removes the file moved aside in the round before, so the single ".corrupt-" file
    // expected below belongs to this round.
    for (const auto& old : Leftovers(dir_.Path(), "notifications"))
      fs::remove(old);
    std::ofstream(File(), std::ios::binary) << content;
    // The log is shared by all rounds; cleared here, it can only name this round's files.
    log_.Clear();

    auto center = Open();
    const int id = center->Schedule(Note("after", kNow + kDay), "channel_id");
    EXPECT_EQ(center->Status(id), NotificationStatus::Scheduled);

    const auto aside = Leftovers(dir_.Path(), ".corrupt-");
    // Stops the test on a wrong count, as the next lines read the first element.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), content) << "the damaged file is kept as it was";
    EXPECT_TRUE(log_.Contains(File().string())) << "the log names the file";
    EXPECT_TRUE(log_.Contains(aside[0].string())) << "and where it went";
    std::string error;
    // Reads the file without the service, so the check is on what reached the disk and not on what
    // the service holds in memory.
    const auto reread = NotificationSchedule::Read(File(), error);
    ASSERT_TRUE(reread) << error;
    ASSERT_EQ(reread->notifications.size(), 1u);
    EXPECT_EQ(reread->notifications[0].notification.title, "after");
  }
}

TEST_F(NotificationsTest, AScheduleWrittenBeforeTimersIsShownByTheGame) {
  // The entry has no "delivery" key. That is read as InGame, while a key with an unknown value
  // counts as damage, as in the test above.
  std::ofstream(File()) << R"({"format": "fenomen-notifications", "version": 1, "nextId": 2, )"
                           R"("channels": [], "notifications": [{"id": 1, "channel": "c", )"
                           R"("title": "t", "text": "", "largeIcon": "", "fireTime": 5, )"
                           R"("status": "scheduled"}]})";
  std::string error;
  const auto read = NotificationSchedule::Read(File(), error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->notifications.size(), 1u);
  EXPECT_EQ(read->notifications[0].delivery, NotificationDelivery::InGame);
}

TEST_F(NotificationsTest, ADueNotificationIsDeliveredOnceAndMarked) {
  auto center = Open();
  const int id = center->Schedule(Note("come back", kNow + kDay), "channel_id");
  // One second early shows nothing; the next look, at exactly the fire time, does. The looks after
  // it must not show it again.
  center->Update(kNow + kDay - 1);
  EXPECT_TRUE(display_.shown.empty());
  EXPECT_EQ(center->Status(id), NotificationStatus::Scheduled);
  center->Update(kNow + kDay);
  center->Update(kNow + kDay + 1);
  center->Update(kNow + kDay + 3600);
  EXPECT_THAT(display_.shown, ElementsAre("come back"));
  EXPECT_EQ(center->Status(id), NotificationStatus::Delivered);
  EXPECT_TRUE(log_.Contains(fmt::format("#{} delivered", id)));

  // A restart shows it no more.
  center = Open();
  // The first look of this run comes a day after the fire time. The entry was stored as Delivered,
  // so it is neither shown again nor turned into Missed.
  center->Update(kNow + 2 * kDay);
  EXPECT_THAT(display_.shown, ElementsAre("come back"));
  EXPECT_EQ(center->Status(id), NotificationStatus::Delivered);
}

// For an entry from an earlier run, what decides is whether the new run had already looked at the
// schedule before the fire time. The first look is at day 2: the entry for day 1 is missed, and
// the one for day 3 is still ahead and gets shown.
TEST_F(NotificationsTest, WhatFellDueWhileTheGameWasClosedIsMissedNotShownLate) {
  int overdue = 0;
  int later = 0;
  {
    auto center = Open();
    overdue = center->Schedule(Note("overdue", kNow + kDay), "channel_id");
    later = center->Schedule(Note("later", kNow + 3 * kDay), "channel_id");
  }
  auto center = Open();
  center->Update(kNow + 2 * kDay);  // the first look after a start, a day late
  EXPECT_EQ(center->Status(overdue), NotificationStatus::Missed);
  EXPECT_TRUE(display_.shown.empty());
  // One from an earlier run that falls due while this run goes on is shown.
  center->Update(kNow + 3 * kDay);
  EXPECT_EQ(center->Status(later), NotificationStatus::Delivered);
  EXPECT_THAT(display_.shown, ElementsAre("later"));
}

TEST_F(NotificationsTest, FinishedEntriesAreDroppedAWeekAfterTheirTime) {
  auto center = Open();
  const int old = center->Schedule(Note("old", kNow), "channel_id");
  const int pending = center->Schedule(Note("pending", kNow + 30 * kDay), "channel_id");
  center->Update(kNow);
  ASSERT_EQ(center->Status(old), NotificationStatus::Delivered);
  // The limit itself still counts as kept: the entry fired at kNow, so it stays at kNow plus the
  // limit and goes one second later.
  center->Update(kNow + StoredNotifications::kKeepFinishedSeconds);
  EXPECT_EQ(center->Status(old), NotificationStatus::Delivered);
  center->Update(kNow + StoredNotifications::kKeepFinishedSeconds + 1);
  EXPECT_EQ(center->Status(old), NotificationStatus::Unknown);
  EXPECT_EQ(center->Status(pending), NotificationStatus::Scheduled);
  // A second service reads the folder while the first is still open, which proves that the dropped
  // entry is gone from the file too. What remains is the pending one.
  EXPECT_EQ(Open()->Current().notifications.size(), 1u);
}

TEST_F(NotificationsTest, AnUnregisteredChannelSchedulesNothing) {
  // Built directly and not through Open, which would register a channel.
  StoredNotifications center(dir_.Path(), log_, &display_);
  EXPECT_EQ(center.Schedule(Note("lost", kNow), "nowhere"), LocalNotifications::kNoId);
  EXPECT_TRUE(center.Current().notifications.empty());
  EXPECT_TRUE(log_.Contains("no channel \"nowhere\""));
  center.Cancel(12345);  // unknown ids are ignored
  EXPECT_EQ(center.Status(12345), NotificationStatus::Unknown);
}

TEST_F(NotificationsTest, WithoutADataFolderTheScheduleLivesInMemory) {
  // An empty path means no data folder. Scheduling and delivery then work as usual, but nothing is
  // left for a later run.
  StoredNotifications center({}, log_, &display_);
  center.RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
  const int id = center.Schedule(Note("memory", kNow), "channel_id");
  center.Update(kNow);
  EXPECT_EQ(center.Status(id), NotificationStatus::Delivered);
  EXPECT_THAT(display_.shown, ElementsAre("memory"));
}

// Counts the engine's looks at the schedule.
class PollCounter : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel&) override {}
  int Schedule(const LocalNotification&, std::string_view) override { return kNoId; }
  NotificationStatus Status(int) const override { return NotificationStatus::Unavailable; }
  void Cancel(int) override {}
  // Keeps the time it was given and not just a count, so the test can check both how often the
  // engine looks and which clock it uses.
  void Update(std::int64_t now) override { polls.push_back(now); }
  std::vector<std::int64_t> polls;
};

TEST(NotificationPollTest, TheEnginePollsAboutOnceASecondWithItsClock) {
  test::TempDir dir;
  Registry registry;
  RegisterCoreTypes(registry);
  Engine engine(registry, EngineConfig{{}, dir.Path(), 1, false});
  engine.GetLog().SetEchoLevel(LogLevel::Error);
  FixedClock clock;
  clock.SetUnixSeconds(kNow);
  engine.Services().SetClock(&clock);
  PollCounter counter;
  engine.Services().SetNotifications(&counter);
  for (int frame = 0; frame < 180; ++frame) {  // three seconds at 60 frames a second
    engine.Frame(1.0 / 60);
    // The clock moves after the frame, so the first frame sees exactly kNow and the first poll
    // carries that value.
    clock.Advance(1.0 / 60);
  }
  // The last of the 180 frames runs just before kNow + 3, so there are three polls and the fourth
  // falls into the next loop.
  EXPECT_THAT(counter.polls, ElementsAre(kNow, kNow + 1, kNow + 2));
  // At game speed 0 the real clock still runs, and so do notifications.
  engine.SetTimeScale(0);
  for (int frame = 0; frame < 60; ++frame) {
    engine.Frame(1.0 / 60);
    clock.Advance(1.0 / 60);
  }
  // The second loop covers one more second of clock time, which adds one poll to the three before
  // it. A poll tied to game time would have stayed at three.
  EXPECT_EQ(counter.polls.size(), 4u);
  // The counter is declared after the engine and so is destroyed before it. The engine has to give
  // up its pointer first.
  engine.Services().SetNotifications(nullptr);
}

// --- notify-send -------------------------------------------------------------

StoredNotification Entry(std::string title, std::string text) {
  StoredNotification n;
  n.id = 1;
  n.channel = "channel_id";
  n.notification = {std::move(title), std::move(text), "icon_0", kNow};
  return n;
}

TEST(NotifySendTest, TheTextArrivesAsPlainArgumentsNeverAsOptionsOrShellWords) {
  test::TempDir dir;
  // The script writes to a ".part" file and renames it at the end, so once this path exists its
  // content is complete.
  const fs::path out = dir.Path() / "args";
  const fs::path fake = dir.Path() / "fake-notify-send";
  // Writes each argument on a line of its own.
  std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                             out.string() + ".part\" && mv \"" + out.string() + ".part\" \"" +
                             out.string() + "\"\n";
  // A newly written file is not executable, and the display could not start it. The unnamed stream
  // above is already closed here, so the script is whole.
  fs::permissions(fake, fs::perms::owner_all);
  // This file would appear only if a shell ran the touch command in the title.
  const fs::path trap = dir.Path() / "pwned";
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  NotifySendDisplay display(log, fake.string());
  ASSERT_TRUE(display.Show(
      Entry("--help $(touch " + trap.string() + ")", "Tom & <b>Jerry</b>\nline two\tend")));
  // The script runs as a process of its own, so the test does not count on it being done when Show
  // returns. It waits up to 500 times 10 ms, five seconds in all.
  for (int i = 0; i < 500 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(out));
  std::ifstream in(out);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);)
    args.push_back(line);
  // The "--" ends the options, so a title that begins with "--help" is taken as text. In the body,
  // markup characters are escaped, and the newline and the tab become spaces; a newline left in
  // would split that argument into two lines here.
  EXPECT_THAT(args, ElementsAre("--app-name=Fenomen", "--", "--help $(touch " + trap.string() + ")",
                                "Tom &amp; &lt;b&gt;Jerry&lt;/b&gt; line two end"));
  EXPECT_FALSE(fs::exists(trap)) << "no shell ever saw the title";
}

TEST(NotifySendTest, AMissingProgramIsLoggedOnceAndNothingBreaks) {
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  NotifySendDisplay display(log, "fenomen-no-such-notify-send");
  // Both calls report failure to the caller, but only the first adds a line to the log.
  EXPECT_FALSE(display.Show(Entry("a", "b")));
  EXPECT_FALSE(display.Show(Entry("c", "d")));
  int lines = 0;
  for (const auto& line : log.Lines())
    lines += line.find("fenomen-no-such-notify-send") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

// --- a crash in the middle of a write ---------------------------------------

TEST(NotificationKillTest, AKilledWriterNeverTearsTheScheduleOrLosesAnAcknowledgedEntry) {
  ASSERT_TRUE(fs::exists(FENOMEN_BINARY_DIR "/tests/notification_writer"));
  // The seed picks the delays and is printed with a failure, so the same delays can be tried
  // again. The exact moment of a kill still depends on the machine.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  // One folder serves all rounds, so each writer begins with the file its killed predecessor left.
  // The acknowledged titles pile up in the same way, and every round checks the entries of all
  // rounds so far.
  test::TempDir dir;
  std::set<std::string> acknowledged;
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    // Each round gets a number range of its own: round 0 starts at 1, round 1 at 1000001. Titles
    // from different rounds then don't clash, and a lost entry can't be hidden by a later one of
    // the same name.
    const std::int64_t first = round * 1'000'000 + 1;
    // Between 1 and 40 ms, both included, so that the kills land at different points of the
    // writer's work.
    const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 40)(rng));
    const test::KilledWriter run =
        test::RunAndKill(FENOMEN_BINARY_DIR "/tests/notification_writer", dir.Path(), first, delay);
    // A writer that ended by itself was not interrupted, and the round would prove nothing about a
    // kill.
    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
        << "writer ended by itself, status " << run.status;
    // With nothing acknowledged there would be nothing to look for in the file.
    ASSERT_FALSE(run.acknowledged.empty());
    for (const std::int64_t j : run.acknowledged)
      acknowledged.insert(fmt::format("n{}", j));

    std::string error;
    // Only reads. Opening the service instead would move a torn file aside and start empty, and
    // the tear would show up merely as lost entries.
    const auto schedule =
        NotificationSchedule::Read(dir.Path() / NotificationSchedule::kFileName, error);
    ASSERT_TRUE(schedule) << error;
    // May hold more than was acknowledged, since the kill can fall between the write and its
    // acknowledgement. So only missing titles count as an error, not extra ones.
    std::set<std::string> stored;
    for (const auto& n : schedule->notifications)
      stored.insert(n.notification.title);
    std::vector<std::string> lost;
    for (const auto& title : acknowledged) {
      if (stored.count(title) == 0) lost.push_back(title);
    }
    // The message is put together only when the check fails, so lost[0] is not touched while the
    // list is empty.
    ASSERT_TRUE(lost.empty()) << lost.size() << " acknowledged entries lost, first " << lost[0];
  }
  // No file was set aside as damaged in any round, so no later writer hid a tear by starting
  // afresh.
  EXPECT_TRUE(Leftovers(dir.Path(), ".corrupt-").empty());
}

}  // namespace
}  // namespace fenomen
