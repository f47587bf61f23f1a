/*
 * Checks the sink that appends analytics events to a file as JSON lines: their format, their
 * timestamps, rotation by size and behaviour when the file can't be written. Events take the real
 * path, from a service such as ProductAnalytics through an AnalyticsSender into a
 * FileAnalyticsSink, and the tests then read the files back from disk while the sink is still
 * alive. Trouble is observed through Failing() and through the Log handed to the sink.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsSender.h"
#include "platform/services/AppAnalytics.h"
#include "platform/services/FileAnalyticsSink.h"
#include "platform/services/ProductAnalytics.h"
#include "platform/services/ZavoAnalytics.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Needs ordered_json, which keeps the keys as they stand in the text; plain nlohmann::json would
// sort them and hide a wrong order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it)
    keys.push_back(it.key());
  return keys;
}

int WarningsAbout(const Log& log, std::string_view what) {
  int n = 0;
  for (const std::string& line : log.Lines()) {
    // rfind with position 0 can match only at the start, so this is a prefix test; the text sought
    // may be anywhere in the line.
    if (line.rfind("[warning] analytics:", 0) == 0 && line.find(what) != std::string::npos) ++n;
  }
  return n;
}

class FileAnalyticsSinkTest : public ::testing::Test {
 protected:
  FileAnalyticsSinkTest() { log_.SetEchoLevel(LogLevel::Error); }
  // Two levels below the temporary folder and not created by the fixture, so the sink has to make
  // the missing folders itself.
  fs::path Folder() const { return dir_.Path() / "data" / "analytics"; }

  test::TempDir dir_;
  Log log_;
};

TEST_F(FileAnalyticsSinkTest, WritesOneJsonObjectPerLineWithTimeServiceOperationAndFields) {
  FileAnalyticsSink sink(Folder(), log_);
  AnalyticsSender sender(sink);
  ProductAnalytics product(sender);
  AppAnalytics app(sender);
  ZavoAnalytics zavo(sender);

  // Taken before and after the calls to bracket every record's time.
  const std::string before = FileAnalyticsSink::UtcTimestamp(std::chrono::system_clock::now());
  product.Progression(ProgressionStatus::Start, "Answers", "Level_3_True");
  app.LogEvent("Ballon__Ad_Watched", "Count", 1);
  zavo.BannerLoadFail("no_network", -1009);
  // Quotes, a backslash, a new line and a broken byte stay on their line.
  product.Design("Odd \"name\"\\\n\xC3");
  const std::string after = FileAnalyticsSink::UtcTimestamp(std::chrono::system_clock::now());

  const auto lines = ReadLines(sink.FilePath());
  // The new line inside the last event must be escaped, or there would be five lines here.
  ASSERT_EQ(lines.size(), 4u);
  std::vector<nlohmann::ordered_json> records;
  for (const std::string& line : lines) {
    ASSERT_TRUE(nlohmann::ordered_json::accept(line)) << line;
    records.push_back(nlohmann::ordered_json::parse(line));
  }
  EXPECT_THAT(Keys(records[0]),
              ElementsAre("time", "service", "operation", "status", "partOne", "partTwo"));
  EXPECT_EQ(records[0]["service"], "ProductAnalytics");
  EXPECT_EQ(records[0]["operation"], "Progression");
  EXPECT_EQ(records[0]["partTwo"], "Level_3_True");
  EXPECT_THAT(Keys(records[1]),
              ElementsAre("time", "service", "operation", "name", "parameterName", "value"));
  EXPECT_EQ(records[1]["name"], "Ballon__Ad_Watched");
  EXPECT_EQ(records[1]["value"], 1) << "a number, not a text";
  EXPECT_THAT(Keys(records[2]), ElementsAre("time", "service", "operation", "network", "reason"));
  EXPECT_EQ(records[2]["reason"], -1009);
  // The lone byte C3 starts a sequence that never ends, so it comes back as EF BF BD, the UTF-8
  // form of the replacement character U+FFFD.
  EXPECT_EQ(records[3]["eventId"], "Odd \"name\"\\\n\xEF\xBF\xBD");

  for (const auto& record : records) {
    const std::string time = record["time"];
    EXPECT_THAT(
        time,
        ::testing::MatchesRegex(
            R"(20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\.[0-9][0-9][0-9]Z)"));
    // Same format throughout, so the texts sort as the times do.
    EXPECT_LE(before, time);
    EXPECT_LE(time, after);
  }
  EXPECT_FALSE(sink.Failing());
  // Normal writing is silent, even when the folder and file are first created.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(FileAnalyticsSinkTest, UtcTimestampsHaveMillisecondsAndNoTimeZone) {
  using namespace std::chrono;
  struct Case {
    system_clock::time_point time;
    const char* text;
  };
  // The rows cover the epoch, a leap day, the last millisecond of a year, and rounding. Parts
  // below a millisecond are cut, so 1 s + 999 µs ends in 01.000. Times before 1970 round down: -1
  // ms is second -1 plus 999 ms, not second 0 minus 1 ms.
  const Case cases[] = {
      {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
      {system_clock::time_point{seconds{951782400} + milliseconds{5}}, "2000-02-29T00:00:00.005Z"},
      {system_clock::time_point{milliseconds{1767225599999}}, "2025-12-31T23:59:59.999Z"},
      {system_clock::time_point{seconds{1} + microseconds{999}}, "1970-01-01T00:00:01.000Z"},
      {system_clock::time_point{milliseconds{-1}}, "1969-12-31T23:59:59.999Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileAnalyticsSink::UtcTimestamp(c.time), c.text);
  }
}

TEST_F(FileAnalyticsSinkTest, RotatesAtItsLimitAndKeepsTheNewestGenerations) {
  // Room for two lines of about 150 bytes but not three: 300 fits, 450 doesn't. Forty events
  // therefore rotate many times over, and with two old generations kept only about the last six,
  // 34 to 39, remain.
  constexpr std::uintmax_t kLimit = 400;
  FileAnalyticsSink sink(Folder(), log_, kLimit, 2);
  AnalyticsSender sender(sink);
  AppAnalytics app(sender);
  constexpr int kEvents = 40;
  for (int i = 0; i < kEvents; ++i)
    app.LogEvent("Sponsor_Ad_Watched", "Count", i);

  EXPECT_TRUE(fs::exists(sink.Generation(1)));
  EXPECT_TRUE(fs::exists(sink.Generation(2)));
  EXPECT_FALSE(fs::exists(sink.Generation(3))) << "only two old generations are kept";
  // Oldest first: every kept line whole, the values running on without a gap
  // up to the last one sent.
  std::vector<int> values;
  // Generation 0 is the file being written and higher numbers are older, so counting down reads
  // the events in sending order.
  for (int g = 2; g >= 0; --g) {
    const fs::path file = sink.Generation(g);
    EXPECT_LE(fs::file_size(file), kLimit) << file;
    for (const std::string& line : ReadLines(file)) {
      ASSERT_TRUE(nlohmann::json::accept(line)) << line;
      values.push_back(nlohmann::json::parse(line)["value"].get<int>());
    }
  }
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), kEvents - 1);
  // A step other than 1 would mean an event lost or written twice at a rotation.
  for (std::size_t i = 1; i < values.size(); ++i)
    EXPECT_EQ(values[i], values[i - 1] + 1);
  EXPECT_GE(values.size(), 6u) << "three files of two 150-byte lines at least";
  EXPECT_FALSE(sink.Failing());
}

TEST_F(FileAnalyticsSinkTest, ABrokenFolderDropsEventsLogsOnceAndRecovers) {
  struct Case {
    const char* name;
    // Runs before the sink is built, since its result is the sink's constructor argument; the sink
    // meets the fault from the start.
    std::function<fs::path(const fs::path&)> breakIt;  // returns the sink's folder
    std::function<void(const fs::path&)> fix;
  };
  const Case cases[] = {
      {"the data folder is a regular file",
       [](const fs::path& root) {
         // The temporary stream closes at the end of this statement, so the file is in place
         // before the path is returned. No folder can be created beneath a regular file.
         std::ofstream(root / "data") << "not a folder";
         return root / "data" / "analytics";
       },
       [](const fs::path& root) { fs::remove(root / "data"); }},
      {"the events file is a directory",
       [](const fs::path& root) {
         fs::create_directories(root / "analytics" / "events.jsonl" / "inside");
         return root / "analytics";
       },
       [](const fs::path& root) { fs::remove_all(root / "analytics" / "events.jsonl"); }},
      {"the disk is full",
       [](const fs::path& root) {
         fs::create_directories(root / "analytics");
         // Opening /dev/full succeeds and only the writing fails, with "no space left", so this
         // case reaches failures that the open alone doesn't show. The fix removes the link, not
         // the device.
         fs::create_symlink("/dev/full", root / "analytics" / "events.jsonl");
         return root / "analytics";
       },
       [](const fs::path& root) { fs::remove(root / "analytics" / "events.jsonl"); }},
  };
  for (const Case& c : cases) {
    // Systems without that device skip the case. The name is wrapped in a std::string because
    // comparing two char pointers would compare addresses.
    if (std::string(c.name) == "the disk is full" && !fs::exists("/dev/full")) continue;
    test::TempDir root;
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    FileAnalyticsSink sink(c.breakIt(root.Path()), log);
    AnalyticsSender sender(sink);
    ProductAnalytics product(sender);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NO_THROW(product.Design("Room_Unlocked")) << c.name;
    }
    EXPECT_TRUE(sink.Failing()) << c.name;
    // Five events fail but only one warning is logged, so a lasting fault doesn't flood the log.
    EXPECT_EQ(WarningsAbout(log, "events are dropped"), 1) << c.name;
    // The sender counts what it hands on, whether or not the sink managed to write it.
    EXPECT_EQ(sender.Sent(), 5) << c.name;

    c.fix(root.Path());
    // The same sink is used again: this next event alone must make it retry and clear the failing
    // state.
    product.Design("Room_Unlocked_Follower_100K");
    EXPECT_FALSE(sink.Failing()) << c.name;
    EXPECT_TRUE(log.Contains("analytics: writing")) << c.name;
    const auto lines = ReadLines(sink.FilePath());
    // Only the new event is there: the five dropped ones are not kept back and written later.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_THAT(lines[0], ::testing::HasSubstr("Room_Unlocked_Follower_100K")) << c.name;
  }
}

}  // namespace
}  // namespace fenomen
