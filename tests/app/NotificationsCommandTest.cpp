/*
 * Checks what the `notifications` command prints about the reminders kept in a data folder, and
 * what `save reset` does to them. The folder is filled in three ways: by launching the real game,
 * by writing a NotificationSchedule directly, and by a StoredNotifications center whose timers go
 * to a fake service manager. The command then reads the folder, and its tab-separated lines are
 * compared in full.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>

#include "platform/core/FixedClock.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/NotificationSchedule.h"
#include "platform/services/ReminderTimers.h"
#include "platform/services/StoredNotifications.h"
#include "support/FakeServiceManager.h"
#include "support/RealGame.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;

// Formats Unix seconds in the machine's own time zone, so the expected lines hold wherever the
// tests run. The text is 19 characters and a terminator, which fits the buffer.
std::string Local(std::int64_t unix) {
  const auto t = static_cast<std::time_t>(unix);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

TEST(NotificationsCommandTest, ListsWhatTheGameScheduled) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  // Taken before the first launch. Both surviving reminders are expected exactly 86400 seconds,
  // one day, after this moment.
  const std::int64_t start = driver.Clock().UnixSeconds();
  for (int launch = 0; launch < 2; ++launch) {
    ASSERT_TRUE(driver.Start(0));  // the splash schedules one on each start
    driver.StepFrames(1);
  }
  const std::string dir = game.DataDir().string();
  const test::CommandResult r = test::RunFenomen({"notifications", "--data-dir", dir});
  EXPECT_EQ(r.code, 0) << r.err;
  // Ids 1 and 3 went to the slot-0 copies cancelled at once.
  EXPECT_EQ(r.out, "2\tchannel_id\tYour house needs new furniture\t" + Local(start + 86400) +
                       "\tscheduled\tin-game\tThere are new items in your house waiting to be "
                       "unlocked\n"
                       "4\tchannel_id\tDo you want to discover new trends?\t" +
                       Local(start + 86400) +
                       "\tscheduled\tin-game\tRemember, more videos mean more followers!\n");
  EXPECT_EQ(test::RunFenomen({"--data-dir", dir, "notifications"}).out, r.out);
}

// No schedule at all is a normal state: exit code 0 and no output. A file that exists but cannot
// be parsed gives exit code 1 and an error naming the path, and its bytes must still be there
// afterwards.
TEST(NotificationsCommandTest, AnEmptyFolderListsNothingAndADamagedFileIsReportedAndLeftAlone) {
  test::TempDir dir;
  const test::CommandResult empty =
      test::RunFenomen({"notifications", "--data-dir", dir.Path().string()});
  EXPECT_EQ(empty.code, 0) << empty.err;
  EXPECT_EQ(empty.out, "");

  const fs::path file = dir.Path() / NotificationSchedule::kFileName;
  std::ofstream(file) << "{\"format\": ";
  const test::CommandResult damaged =
      test::RunFenomen({"notifications", "--data-dir", dir.Path().string()});
  EXPECT_EQ(damaged.code, 1);
  EXPECT_NE(damaged.err.find(file.string()), std::string::npos) << damaged.err;
  EXPECT_NE(damaged.err.find("not valid JSON"), std::string::npos) << damaged.err;
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"format\": ");
}

TEST(NotificationsCommandTest, EachLineSaysWhoDeliversTheReminderBesideItsTimeAndText) {
  test::TempDir dir;
  NotificationSchedule schedule;
  schedule.channels.push_back({"channel_id", "Default Channel", "Generic notifications", 3});
  // Builds a reminder in which the id, text, status and delivery vary, so the expected lines can
  // share one head.
  const auto entry = [](int id, std::string text, NotificationStatus status,
                        NotificationDelivery delivery) {
    return StoredNotification{
        id, "channel_id", {"Title", std::move(text), "icon_0", 1'767'312'000}, status, delivery};
  };
  // Pairs statuses with deliveries to show how the two columns are chosen. Entry 3 is stored as
  // in-game but prints "missed" in both columns, because a missed reminder was delivered by
  // nobody. The tab in its text comes out as a space, which keeps the column count fixed.
  schedule.notifications = {
      entry(1, "waits in its timer", NotificationStatus::Scheduled, NotificationDelivery::Timer),
      entry(2, "the game shows it", NotificationStatus::Scheduled, NotificationDelivery::InGame),
      entry(3, "fell due\twhile closed", NotificationStatus::Missed, NotificationDelivery::InGame),
      entry(4, "shown by its timer", NotificationStatus::Delivered, NotificationDelivery::Timer),
  };
  // One above the highest id in use, so the stored schedule agrees with itself.
  schedule.nextId = 5;
  std::string error;
  ASSERT_TRUE(schedule.Write(dir.Path() / NotificationSchedule::kFileName, error)) << error;

  const test::CommandResult r =
      test::RunFenomen({"notifications", "--data-dir", dir.Path().string()});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string head = "\tchannel_id\tTitle\t" + Local(1'767'312'000) + "\t";
  EXPECT_EQ(r.out, "1" + head + "scheduled\ttimer\twaits in its timer\n" +       //
                       "2" + head + "scheduled\tin-game\tthe game shows it\n" +  //
                       "3" + head + "missed\tmissed\tfell due while closed\n" +  //
                       "4" + head + "delivered\ttimer\tshown by its timer\n");
}

TEST(NotificationsCommandTest, SaveResetCancelsEveryReminderAndStopsTheirTimers) {
  test::FakeServiceManager manager;
  test::TempDir dir;
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  MainThreadQueue queue;
  constexpr std::int64_t kNow = 1'767'225'600;
  // Ends up as the id of the last reminder scheduled, and is compared at the end with the first id
  // given out after the reset.
  int last = 0;
  {
    // Scoped so that the center is gone before the reset command works on the same folder.
    StoredNotifications center(dir.Path(), log);
    center.RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    center.UseTimers(queue);
    // Wait first, then drain: draining earlier could miss what is posted to the queue while the
    // timer work finishes.
    center.WaitForTimers();
    queue.Drain();
    // Due in one day, in two days and in 30 seconds. The first two get timers of their own; the
    // near one is left to the game, so two units are expected for three reminders.
    for (const std::int64_t in : {86400, 2 * 86400, 30})
      last = center.Schedule({"Title", "text", "icon_0", kNow + in}, "channel_id");
    center.Update(kNow);
    center.WaitForTimers();
    queue.Drain();
  }
  ASSERT_THAT(manager.Timers(),
              ::testing::ElementsAre("fenomen-reminder-1.timer", "fenomen-reminder-2.timer"));

  const std::string folder = dir.Path().string();
  const test::CommandResult reset = test::RunFenomen({"save", "reset", "--data-dir", folder});
  EXPECT_EQ(reset.code, 0) << reset.err;
  EXPECT_THAT(manager.Timers(), ::testing::IsEmpty());
  // The timers being gone is not enough: the count shows that stop was called for the two that
  // existed and not for the third.
  EXPECT_EQ(manager.Calls("systemctl", "stop").size(), 2u) << "the in-game one had no timer";
  EXPECT_EQ(test::RunFenomen({"notifications", "--data-dir", folder}).out, "");

  // Ids, and so unit names, are never used twice in a folder.
  StoredNotifications after(dir.Path(), log);
  // The reset emptied the list but not the id counter. Had it started again at 1, this reminder
  // could take the name of an earlier timer unit.
  EXPECT_GT(after.Schedule({"Title", "text", "icon_0", kNow}, "channel_id"), last);
}

}  // namespace
}  // namespace fenomen
