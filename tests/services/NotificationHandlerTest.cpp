/*
 * Checks the handler that plans a reminder one day ahead at each start of the game and rotates
 * through three messages by a stored counter. Launch stands for one start: it builds a new driver
 * on the same data folder, so the counter and the schedule file carry over from start to start.
 * One test reads the real schedule file back after four starts. The parameterised one puts a
 * journal in place of the notification service and compares the exact order of calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/FixedClock.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationSchedule.h"
#include "platform/services/PlatformServices.h"
#include "services/ServiceScenes.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kNewYear = 1'767'225'600;  // 2026-01-01 00:00 UTC

const char* const kTitles[] = {"Your house needs new furniture",
                               "Do you want to discover new trends?",
                               "The weight of fame hits hard, huh?"};
const char* const kTexts[] = {"There are new items in your house waiting to be unlocked",
                              "Remember, more videos mean more followers!",
                              "It's hard to have many followers, can you handle it?"};

class NotificationHandlerTest : public test::ServiceScenes {
 protected:
  static constexpr int kNotify = 2;

  // One launch of the game: a new engine on the same data folder, its clock
  // at `start`, and the handler's first frame.
  void Launch(std::int64_t start, LocalNotifications* replacement = nullptr) {
    // The clock and the replacement have to be in place before Start, because the handler does its
    // work during the start and the first frame. A clock set later would not reach the fire time.
    NewDriver();
    Driver().Clock().SetUnixSeconds(start);
    if (replacement != nullptr) Driver().GetEngine().Services().SetNotifications(replacement);
    ASSERT_TRUE(Driver().Start(kNotify));
    Driver().StepFrames(1);
  }
  NotificationSchedule Stored() {
    std::string error;
    auto schedule =
        NotificationSchedule::Read(game_.DataDir() / NotificationSchedule::kFileName, error);
    // An unreadable file fails the test here with its reason and yields an empty schedule, so
    // callers check the size before they touch an entry.
    EXPECT_TRUE(schedule) << error;
    return schedule.value_or(NotificationSchedule{});
  }
};

TEST_F(NotificationHandlerTest, FourStartsRotateZeroOneTwoZeroEachADayAhead) {
  // Any time of day: just after midnight, mid-afternoon, a second before midnight.
  const std::int64_t starts[] = {kNewYear, kNewYear + 13 * 3600 + 37 * 60 + 7,
                                 kNewYear + 2 * kDay + kDay - 1, kNewYear + 3 * kDay + 1};
  // The slot is the counter before the start modulo 3, and the start then raises the counter by
  // one: the fourth start finds 3, takes slot 0 and stores 4.
  const int slots[] = {0, 1, 2, 0};
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(fmt::format("start {}", run + 1));
    Launch(starts[run]);
    EXPECT_EQ(Store().GetInt("NotificationNumber", -1), run + 1);
    const NotificationSchedule schedule = Stored();
    // Slot 0 is scheduled and cancelled at once; only the rotating one stays.
    ASSERT_EQ(schedule.notifications.size(), static_cast<std::size_t>(run + 1));
    // The size check above must come first, as back() on an empty list is undefined. By the third
    // start the first two reminders are past their fire time, and they are still expected in the
    // list.
    const StoredNotification& latest = schedule.notifications.back();
    EXPECT_EQ(latest.notification.title, kTitles[slots[run]]);
    EXPECT_EQ(latest.notification.text, kTexts[slots[run]]);
    // Exactly 86400 seconds after the start, not the next calendar day at a fixed hour: a start at
    // 23:59:59 fires at 23:59:59.
    EXPECT_EQ(latest.notification.fireTime, starts[run] + kDay);
    EXPECT_EQ(latest.notification.largeIcon, "icon_0");
    EXPECT_EQ(latest.channel, "channel_id");
    EXPECT_EQ(latest.status, NotificationStatus::Scheduled);
    // Every start registers the channel, yet the file holds it once: the same id does not pile up.
    ASSERT_EQ(schedule.channels.size(), 1u);
    EXPECT_EQ(schedule.channels[0].id, "channel_id");
    EXPECT_EQ(schedule.channels[0].name, "Default Channel");
    EXPECT_EQ(schedule.channels[0].description, "Generic notifications");
    EXPECT_EQ(schedule.channels[0].importance, 3);
  }
  // Earlier ones are kept, not cancelled, each on its own day.
  const NotificationSchedule schedule = Stored();
  for (int run = 0; run < 4; ++run)
    EXPECT_EQ(schedule.notifications[run].notification.fireTime, starts[run] + kDay);
}

// Writes down every call and answers status questions as told.
class JournalNotifications : public LocalNotifications {
 public:
  explicit JournalNotifications(NotificationStatus reply) : reply_(reply) {}
  void RegisterChannel(const NotificationChannel& c) override {
    // Arguments are joined into one line per call, so a whole start can be compared as a list of
    // strings, order included.
    journal.push_back(
        fmt::format("channel {}|{}|{}|{}", c.id, c.name, c.description, c.importance));
  }
  int Schedule(const LocalNotification& n, std::string_view channel) override {
    // Ids start at 1 and grow by one per call; the line carries the same id that is returned,
    // which ties later status and cancel lines to it.
    journal.push_back(
        fmt::format("schedule {} {}|{}|{}|{}", ++last_, channel, n.title, n.largeIcon, n.fireTime));
    return last_;
  }
  NotificationStatus Status(int id) const override {
    journal.push_back(fmt::format("status {}", id));
    return reply_;
  }
  void Cancel(int id) override { journal.push_back(fmt::format("cancel {}", id)); }
  void Update(std::int64_t) override {}

  // Mutable because Status is const in the interface and still has to be written down.
  mutable std::vector<std::string> journal;

 private:
  NotificationStatus reply_;
  int last_ = 0;
};

struct CounterCase {
  const char* name;
  // Empty means the key does not exist at all, as on a new install, which is not the same as a
  // stored 0.
  std::optional<int> stored;  // "NotificationNumber" before the start
  NotificationStatus slotZeroStatus;
  int slot;
  int storedAfter;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const CounterCase& c, std::ostream* out) { *out << c.name; }
};

class NotificationCounterTest : public NotificationHandlerTest,
                                public ::testing::WithParamInterface<CounterCase> {};

TEST_P(NotificationCounterTest, RegistersSchedulesSlotZeroCancelsItIfScheduledThenTheRotatingOne) {
  const CounterCase& c = GetParam();
  // Stored before Launch, which starts a new driver on the same data folder; written afterwards it
  // would come too late for the handler.
  if (c.stored) Store().SetInt("NotificationNumber", *c.stored);
  JournalNotifications center(c.slotZeroStatus);
  Launch(kNewYear, &center);
  const std::string fire = std::to_string(kNewYear + kDay);
  std::vector<std::string> expected = {
      "channel channel_id|Default Channel|Generic notifications|3",
      "schedule 1 channel_id|" + std::string(kTitles[0]) + "|icon_0|" + fire, "status 1"};
  // Where the platform cannot tell, slot 0 stays scheduled.
  if (c.slotZeroStatus == NotificationStatus::Scheduled) expected.push_back("cancel 1");
  // The rotating reminder is the second one scheduled, hence id 2. When the slot is 0 as well, the
  // same title appears twice and only the first may be cancelled.
  expected.push_back("schedule 2 channel_id|" + std::string(kTitles[c.slot]) + "|icon_0|" + fire);
  EXPECT_EQ(center.journal, expected);
  EXPECT_EQ(Store().GetInt("NotificationNumber", -1), c.storedAfter);
  // The journal is a local and is gone when the body ends, while the driver belongs to the fixture
  // and lives longer, so its pointer is taken out first.
  Driver().GetEngine().Services().SetNotifications(nullptr);
}

// A missing counter acts as 0. For -4 the slot is 2, since C++ gives -4 % 3 = -1 and adding 3
// brings it into range; the counter still moves to -3. INT_MAX % 3 is 1, and as adding one would
// overflow, the counter restarts at 2, which keeps the rotation going with slot 2 next. Names
// become part of the test names, so they must hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Counters, NotificationCounterTest,
    ::testing::Values(
        CounterCase{"FreshInstall", std::nullopt, NotificationStatus::Scheduled, 0, 1},
        CounterCase{"StatusUnavailable", std::nullopt, NotificationStatus::Unavailable, 0, 1},
        CounterCase{"SeventhStart", 7, NotificationStatus::Scheduled, 1, 8},
        CounterCase{"DamagedNegativeCounter", -4, NotificationStatus::Scheduled, 2, -3},
        CounterCase{"CounterAtTheTop", INT_MAX, NotificationStatus::Scheduled, 1, 2}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace fenomen
