#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/FixedClock.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/services/NotificationSchedule.h"
#include "support/RealGame.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;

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
  const std::int64_t start = driver.Clock().UnixSeconds();
  for (int launch = 0; launch < 2; ++launch) {
    ASSERT_TRUE(driver.Start(0));  // the splash schedules one on each start
    driver.StepFrames(1);
  }
  const std::string dir = game.DataDir().string();
  const test::CommandResult r = test::RunFenomen({"notifications", "--data-dir", dir});
  EXPECT_EQ(r.code, 0) << r.err;
  // Ids 1 and 3 went to the slot-0 copies cancelled at once.
  EXPECT_EQ(r.out, "2\tchannel_id\tYour house needs new furnitures\t" + Local(start + 86400) +
                       "\tscheduled\tin-game\tThere are new items in your house waiting to be "
                       "unlocked\n"
                       "4\tchannel_id\tDo you want to discover new trends?\t" +
                       Local(start + 86400) +
                       "\tscheduled\tin-game\tRemember, more videos mean more followers!\n");
  EXPECT_EQ(test::RunFenomen({"--data-dir", dir, "notifications"}).out, r.out);
}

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

}  // namespace
}  // namespace fenomen
