#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/NotificationDisplay.h"
#include "platform/services/NotificationSchedule.h"
#include "platform/services/ReminderTimers.h"
#include "platform/services/StoredNotifications.h"
#include "support/FakeServiceManager.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kNow = 1'767'225'600;  // 2026-01-01 00:00 UTC

class CountingDisplay : public NotificationDisplay {
 public:
  bool Show(const StoredNotification& n) override {
    shown.push_back(n.notification.title);
    return true;
  }
  std::vector<std::string> shown;
};

std::string Timer(int id) {
  return ReminderTimers::UnitName(id) + ".timer";
}

// Reminders on the desktop, with the service manager played by a recording
// stand-in first on PATH.
class ReminderTimersTest : public ::testing::Test {
 protected:
  ReminderTimersTest() { log_.SetEchoLevel(LogLevel::Error); }

  // A fresh service on the data folder, as after a restart, without timers
  // (a headless run) or with them (the desktop: it asks the manager first).
  std::unique_ptr<StoredNotifications> Open() {
    auto center = std::make_unique<StoredNotifications>(dir_.Path(), log_, &display_);
    center->RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    return center;
  }
  std::unique_ptr<StoredNotifications> OpenWithTimers() {
    auto center = Open();
    center->UseTimers(queue_);
    Settle(*center);
    return center;
  }
  // The manager answers and the game hears it at the next frame.
  void Settle(StoredNotifications& center) {
    center.WaitForTimers();
    queue_.Drain();
  }
  // The engine's look at the schedule, then the answers to what it asked.
  void Look(StoredNotifications& center, std::int64_t now) {
    center.Update(now);
    Settle(center);
  }
  int Schedule(StoredNotifications& center, std::string title, std::int64_t fireTime,
               std::string text = "text") {
    return center.Schedule({std::move(title), std::move(text), "icon_0", fireTime}, "channel_id");
  }
  NotificationDelivery DeliveryOf(StoredNotifications& center, int id) {
    const StoredNotification* n = center.Current().Find(id);
    return n != nullptr ? n->delivery : NotificationDelivery::InGame;
  }
  int LinesWith(std::string_view part) const {
    int lines = 0;
    for (const auto& line : log_.Lines())
      lines += line.find(part) != std::string::npos ? 1 : 0;
    return lines;
  }

  test::FakeServiceManager manager_;  // first in, last out: PATH stays faked throughout
  test::TempDir dir_;
  Log log_;
  CountingDisplay display_;
  MainThreadQueue queue_;
};

TEST_F(ReminderTimersTest, CancelStopsTheMatchingTimerAndNoOther) {
  auto center = OpenWithTimers();
  EXPECT_EQ(LinesWith("reminders go to the user's service manager"), 1);
  const int a = Schedule(*center, "a", kNow + kDay);
  const int b = Schedule(*center, "b", kNow + kDay);
  const int c = Schedule(*center, "c", kNow + 2 * kDay);
  const int soon = Schedule(*center, "soon", kNow + 30);  // too close for a timer
  Look(*center, kNow);
  EXPECT_THAT(manager_.Timers(), ElementsAre(Timer(a), Timer(b), Timer(c)));
  EXPECT_EQ(DeliveryOf(*center, b), NotificationDelivery::Timer);
  EXPECT_EQ(DeliveryOf(*center, soon), NotificationDelivery::InGame);

  center->Cancel(b);
  center->Cancel(soon);   // it has no timer to stop
  center->Cancel(12345);  // nor has an id that does not exist
  Settle(*center);
  EXPECT_THAT(manager_.Calls("systemctl", "stop"),
              ElementsAre(ElementsAre("systemctl", "--user", "stop", Timer(b))));
  EXPECT_THAT(manager_.Timers(), ElementsAre(Timer(a), Timer(c)));

  // A cancel right behind the hand-over still finds the timer, and one
  // asked for just before the game quits is carried out before it goes.
  const int late = Schedule(*center, "late", kNow + kDay);
  center->Update(kNow + 1);
  center->Cancel(late);
  center->Cancel(a);
  center.reset();
  EXPECT_THAT(manager_.Timers(), ElementsAre(Timer(c)));

  // A run without timers (headless) stops a timer it cancels all the same.
  Open()->Cancel(c);
  EXPECT_THAT(manager_.Timers(), IsEmpty());
  EXPECT_EQ(manager_.Calls("systemctl", "stop").size(), 4u);
}

TEST_F(ReminderTimersTest, AReminderHandedToATimerIsNeverShownByTheGame) {
  auto center = OpenWithTimers();
  const int id = Schedule(*center, "come back", kNow + kDay);
  Look(*center, kNow);
  ASSERT_EQ(DeliveryOf(*center, id), NotificationDelivery::Timer);

  // It falls due while the game runs: the timer shows it, the game does not.
  Look(*center, kNow + kDay);
  Look(*center, kNow + kDay + 1);
  EXPECT_THAT(display_.shown, IsEmpty());
  EXPECT_EQ(center->Status(id), NotificationStatus::Delivered);
  EXPECT_EQ(LinesWith("its timer shows it"), 1);

  // One due while the game was closed was shown by its timer, not missed.
  const int closed = Schedule(*center, "while closed", kNow + 2 * kDay);
  Look(*center, kNow + kDay + 2);
  center = Open();
  center->Update(kNow + 3 * kDay);
  EXPECT_EQ(center->Status(closed), NotificationStatus::Delivered);
  EXPECT_EQ(DeliveryOf(*center, closed), NotificationDelivery::Timer);
  EXPECT_THAT(display_.shown, IsEmpty());
  EXPECT_THAT(manager_.Calls("systemd-run").size(), 2u) << "each was handed over once";
}

TEST_F(ReminderTimersTest, WithoutAServiceManagerTheGameShowsRemindersAsBefore) {
  manager_.SetReachable(false);
  auto center = OpenWithTimers();
  const int id = Schedule(*center, "come back", kNow + kDay);
  for (int second = 0; second < 3; ++second)
    Look(*center, kNow + second);
  EXPECT_THAT(manager_.Calls("systemd-run"), IsEmpty()) << "nothing is handed over";
  EXPECT_EQ(LinesWith("no user service manager answers"), 1) << "said once";
  EXPECT_EQ(LinesWith("reminders show only while the game runs"), 1);
  Look(*center, kNow + kDay);
  EXPECT_THAT(display_.shown, ElementsAre("come back"));
  EXPECT_EQ(DeliveryOf(*center, id), NotificationDelivery::InGame);
}

TEST_F(ReminderTimersTest, ATimerTheManagerRefusesLeavesTheReminderWithTheGame) {
  manager_.SetRefusingTimers(true);
  auto center = OpenWithTimers();
  const int id = Schedule(*center, "come back", kNow + kDay);
  for (int second = 0; second < 3; ++second)
    Look(*center, kNow + second);
  EXPECT_EQ(manager_.Calls("systemd-run").size(), 1u) << "asked once in a run, not every second";
  EXPECT_EQ(DeliveryOf(*center, id), NotificationDelivery::InGame);
  EXPECT_EQ(LinesWith("could not get a timer (systemd-run: exit code 1)"), 1);
  Look(*center, kNow + kDay);
  EXPECT_THAT(display_.shown, ElementsAre("come back"));
}

TEST_F(ReminderTimersTest, ATimerLostSinceTheLastRunIsSetAgainAndOneStillWaitingIsKept) {
  int lost = 0;
  int kept = 0;
  {
    auto center = OpenWithTimers();
    lost = Schedule(*center, "lost", kNow + kDay);
    kept = Schedule(*center, "kept", kNow + kDay);
    Look(*center, kNow);
  }
  manager_.DropTimer(Timer(lost));  // the session ended in between
  auto center = OpenWithTimers();
  Look(*center, kNow + 600);
  EXPECT_THAT(manager_.Timers(), ElementsAre(Timer(lost), Timer(kept)));
  const auto runs = manager_.Calls("systemd-run");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_THAT(runs[2], ::testing::Contains("--unit=" + ReminderTimers::UnitName(lost)));
}

TEST_F(ReminderTimersTest, TextsReachNotifySendAsOneArgumentEachNeverThroughAShell) {
  const fs::path trap = dir_.Path() / "pwned";
  struct Case {
    std::string title;
    std::string text;
    std::string shownTitle;
    std::string shownText;
  };
  const std::vector<Case> cases = {
      {R"(She said "wow" and 'left')", "line one\nline two", R"(She said "wow" and 'left')",
       "line one line two"},
      {"--help", "-rf; echo pwned", "--help", "-rf; echo pwned"},
      {"$(touch " + trap.string() + ")", "`touch " + trap.string() + "` & <b>bold</b>",
       "$(touch " + trap.string() + ")",
       "`touch " + trap.string() + "` &amp; &lt;b&gt;bold&lt;/b&gt;"},
      {"", "", "", ""},
  };
  auto center = OpenWithTimers();
  std::vector<int> ids;
  for (const Case& c : cases)
    ids.push_back(Schedule(*center, c.title, kNow + kDay + 90, c.text));
  Look(*center, kNow);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].title);
    const auto command = manager_.Command(Timer(ids[i]));
    ASSERT_TRUE(command.has_value());
    EXPECT_THAT(*command, ElementsAre("notify-send", "--app-name=Fenomen", "--",
                                      cases[i].shownTitle, cases[i].shownText));
  }
  // The fire time goes over in UTC, whatever the machine's zone.
  const auto runs = manager_.Calls("systemd-run");
  ASSERT_FALSE(runs.empty());
  EXPECT_THAT(runs[0],
              ::testing::IsSupersetOf({std::string("--user"),
                                       std::string("--on-calendar=2026-01-02 00:01:30 UTC"),
                                       std::string("--timer-property=AccuracySec=1min")}));
  EXPECT_FALSE(fs::exists(trap));
}

TEST(ReminderTimerCommandTest, OnlyTheGamesOwnIdsAndSaneTimesMakeACommand) {
  StoredNotification n;
  n.id = 7;
  n.notification = {"t", "x", "icon_0", kNow};
  EXPECT_THAT(ReminderTimers::StopCommand(7),
              ElementsAre("systemctl", "--user", "stop", "fenomen-reminder-7.timer"));
  EXPECT_FALSE(ReminderTimers::StartCommand(n).empty());
  struct Case {
    int id;
    std::int64_t fireTime;
  };
  for (const Case c : {Case{0, kNow}, Case{-3, kNow}, Case{7, -1}, Case{7, 1'000'000'000'000}}) {
    SCOPED_TRACE(c.fireTime);
    n.id = c.id;
    n.notification.fireTime = c.fireTime;
    EXPECT_THAT(ReminderTimers::StartCommand(n), IsEmpty());
  }
  EXPECT_THAT(ReminderTimers::StopCommand(0), IsEmpty());
}

}  // namespace
}  // namespace fenomen
