/*
 * Tests the balance simulation from a single played run up to the finished command. Some tests
 * play profiles in process and read the resulting metric rows; others feed SimulateTables the text
 * lines of a worker, or give the profile and slice parsers good and bad input. The command tests
 * call RunSimulate with worker programs, then read back its CSV files, its summary and its errors.
 * A metric row is a plain list of numbers in the order of MetricColumns(), so a value is reached
 * through its column's position. The checks on players, samples and levels rely on one another's
 * counts: two profiles, five players each, three levels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/PlayerProfile.h"
#include "app/SimulateCommand.h"
#include "app/SimulateMetrics.h"
#include "app/SimulateOptions.h"
#include "app/SimulatePlayer.h"
#include "app/SimulateTables.h"
#include "platform/core/FieldCodec.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kAssets = FENOMEN_ASSETS_DIR;

// Finds the metric's position by its exact name at each call, so the tests keep working when
// columns are added or moved.
std::size_t Column(std::string_view name) {
  const auto columns = MetricColumns();
  const auto it = std::find_if(columns.begin(), columns.end(),
                               [&](const MetricColumn& c) { return c.name == name; });
  EXPECT_NE(it, columns.end()) << name;
  return static_cast<std::size_t>(it - columns.begin());
}

// A file that can't be opened gives an empty list, so a check on the number of lines also notices
// a missing file. The newline at the end of the file adds no empty last line.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Rates of 1 and 0 leave nothing to chance, so the number of right answers can be checked exactly
// after each level: the level number for one profile, 0 for the other.
TEST(SimulatePlayerTest, EachLevelsRowAddsUpTheWalletBySource) {
  PlayerProfile always;
  always.rightRate = 1.0;
  PlayerProfile never;
  never.rightRate = 0.0;
  SimulatePlayer player(kAssets);
  for (const PlayerProfile& profile : {always, never}) {
    SCOPED_TRACE(profile.rightRate);
    // The last argument is the number of levels to play; the same player object serves both
    // profiles in turn.
    const SimulatedRun run = player.Play(profile, 3, 4);
    ASSERT_EQ(run.failure, "");
    EXPECT_FALSE(run.stuck) << run.stuckReason;
    EXPECT_EQ(run.levelsAnswered, 4);
    ASSERT_EQ(run.levels.size(), 4u);
    for (std::size_t i = 0; i < run.levels.size(); ++i) {
      const std::vector<double>& row = run.levels[i];
      const double level = static_cast<double>(i + 1);
      // The gold columns are running totals, not gains per level: the start's 100 is the same in
      // each row, while the level gold reads 50, 100, 150 and 200. Both profiles must meet this,
      // so a wrong answer earns the same level gold as a right one.
      EXPECT_EQ(row[Column("gold_from_start")], 100);
      EXPECT_EQ(row[Column("gold_from_level")], 50 * level);
      // What the ledger heard is what the wallet holds.
      EXPECT_EQ(row[Column("gold")], row[Column("gold_earned")] - row[Column("gold_spent")]);
      EXPECT_EQ(row[Column("right_answers")], profile.rightRate * level);
      // The row is taken once the level's gain has played out.
      if (profile.rightRate == 1.0) {
        EXPECT_GE(row[Column("followers")], 10000 * level);
      }
      // The first row has no predecessor to compare with; after it, game time must strictly grow.
      if (i > 0) {
        EXPECT_GT(row[Column("game_seconds")], run.levels[i - 1][Column("game_seconds")]);
      }
    }
    // The run's end row has to agree with the last level's row on the wallet.
    EXPECT_EQ(run.end[Column("gold")], run.levels.back()[Column("gold")]);
  }
}

TEST(SimulatePlayerTest, TheOffersAndTheStreamsOfTheFirstThirtyLevelsHaveTheirColumns) {
  PlayerProfile watcher;  // watches every video she asks for
  PlayerProfile averse;
  // The two profiles differ in this policy alone and are played with the same arguments, so the
  // differences below come from the videos.
  averse.ads = AdsPolicy::None;
  SimulatePlayer player(kAssets);
  const SimulatedRun watched = player.Play(watcher, 5, 30);
  const SimulatedRun none = player.Play(averse, 5, 30);
  // Pointers let one loop check both runs without copying their rows.
  for (const SimulatedRun* run : {&watched, &none}) {
    ASSERT_EQ(run->failure, "");
    ASSERT_FALSE(run->stuck) << run->stuckReason;
    const std::vector<double>& end = run->end;
    EXPECT_EQ(end[Column("live_levels")], 1) << "level 27 streams";
    EXPECT_EQ(end[Column("sponsors")], 2) << "a deal at 24 and at 26";
  }
  // The video deals pay 200 each, the free ones 100; only a watched video
  // collects an item (100 gold with it).
  EXPECT_EQ(watched.end[Column("gold_from_sponsor")], 400);
  EXPECT_EQ(none.end[Column("gold_from_sponsor")], 200);
  EXPECT_GE(watched.end[Column("collection_items")], 1);
  EXPECT_EQ(watched.end[Column("gold_from_collection")],
            100 * watched.end[Column("collection_items")]);
  EXPECT_EQ(none.end[Column("collection_items")], 0);
  // Nothing streamed until level 27; its row counts the stream.
  EXPECT_EQ(watched.levels[25][Column("live_levels")], 0);
  // Rows start at level 1, so index 26 is level 27 and index 25 the level before it.
  EXPECT_EQ(watched.levels[26][Column("live_levels")], 1);
}

TEST(SimulateTablesTest, PercentilesInterpolateBetweenRanks) {
  struct Case {
    std::vector<double> sorted;
    double p;
    double expected;
  };
  // The expected values fit a rank of p/100 * (n - 1), counted from 0. For {0, 10} at 90 the rank
  // is 0.9, which gives 9; for {1, 2, 3, 4} at 50 it is 1.5, halfway between 2 and 3. A single
  // value is its own percentile, and 0 and 100 give the ends.
  const Case cases[] = {
      {{7}, 10, 7},
      {{0, 10}, 50, 5},
      {{0, 10}, 90, 9},
      {{1, 2, 3, 4}, 50, 2.5},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 1},
      {{3, 5}, 0, 3},
      {{3, 5}, 100, 5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Percentile(c.sorted, c.p), c.expected) << c.p;
  // NaN compares unequal even to itself, so the empty input needs isnan instead of an equality
  // check.
  EXPECT_TRUE(std::isnan(Percentile({}, 50)));
}

TEST(SimulateTablesTest, AWorkersLinesReadBackToTheSameRun) {
  SimulatedRun run;
  run.stuck = true;
  run.stuckReason = "nothing to press in scene Level9";
  run.levelsAnswered = 2;
  // Both values have exact binary forms, so whole rows can be compared with ==. The eight digits
  // of 47973144 would not survive a stream's default six significant digits, so this also checks
  // that lines are written with enough precision.
  const std::vector<double> a(MetricColumns().size(), 1.25);
  const std::vector<double> b(MetricColumns().size(), 47973144.0);
  run.levels = {a, b};
  run.end = b;
  // One profile and two tasks, numbered 0 and 1. Only task 1 is fed below, which is why Finished()
  // must be 1 and not 2.
  SimulateTables tables({PlayerProfile{}}, {{0, 1}, {0, 2}});
  std::istringstream lines(SimulateTables::ToLines(1, run));
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(tables.ReadLine(line)) << line;
  EXPECT_EQ(tables.Finished(), 1);
  EXPECT_EQ(tables.Run(1).levels, run.levels);
  EXPECT_EQ(tables.Run(1).end, run.end);
  EXPECT_EQ(tables.Run(1).stuckReason, run.stuckReason);
  EXPECT_TRUE(tables.Run(1).stuck);
  // A second end for the same player, a task out of range, a short row.
  EXPECT_FALSE(tables.ReadLine("E 1 0 2" + std::string(MetricColumns().size(), ' ')));
  EXPECT_FALSE(tables.ReadLine("L 7 1"));
  EXPECT_FALSE(tables.ReadLine("L 0 1 2"));
}

TEST(PlayerProfileTest, TheShippedTableHasTheThreeKindsOfPlayer) {
  const std::vector<PlayerProfile> profiles = PlayerProfile::LoadAll(kAssets);
  std::vector<std::string> names;
  for (const PlayerProfile& p : profiles)
    names.push_back(p.name);
  // A superset check lets the table gain more profiles without breaking the test.
  EXPECT_THAT(names, ::testing::IsSupersetOf({"casual", "skilled", "ad-averse"}));
  const auto averse = std::find_if(profiles.begin(), profiles.end(),
                                   [](const PlayerProfile& p) { return p.name == "ad-averse"; });
  EXPECT_EQ(averse->ads, AdsPolicy::None);
}

TEST(PlayerProfileTest, ABadTableNamesThePlaceAndTheReason) {
  // A valid row, used where the error lies outside the row itself: an extra top-level key, or the
  // same name twice. The other rows each break one field.
  const std::string good =
      R"({"name": "casual", "rightRate": 0.7, "ads": "watch", "house": "save-up", "offers": true})";
  struct Case {
    std::string json;
    std::string error;
  };
  const Case cases[] = {
      {R"({"profiles": []})", "top level: expected {\"profiles\": [at least one profile]}"},
      {R"({"profiles": [)" + good + R"(], "extra": 1})", "top level"},
      {R"({"profiles": [{"name": "x", "rightRate": 0.7, "ads": "watch", "house": "save-up"}]})",
       "profiles[0].offers: missing field"},
      {R"({"profiles": [{"name": "Big One", "rightRate": 0.7, "ads": "watch", "house": "save-up", "offers": true}]})",
       "profiles[0].name: expected a name of a-z, 0-9 and '-'"},
      {R"({"profiles": [{"name": "x", "rightRate": 1.5, "ads": "watch", "house": "save-up", "offers": true}]})",
       "profiles[0].rightRate: expected a number from 0 to 1"},
      {R"({"profiles": [{"name": "x", "rightRate": 1, "ads": "always", "house": "save-up", "offers": true}]})",
       "profiles[0].ads: expected one of watch, skip, none"},
      {R"({"profiles": [{"name": "x", "rightRate": 1, "ads": "skip", "house": "later", "offers": true}]})",
       "profiles[0].house: expected one of buy-at-once, save-up"},
      {R"({"profiles": [{"name": "x", "rightRate": 1, "ads": "skip", "house": "save-up", "offers": 1}]})",
       "profiles[0].offers: wrong value type: expected bool"},
      {R"({"profiles": [{"name": "x", "rightRate": 1, "ads": "skip", "house": "save-up", "offers": true, "speed": 2}]})",
       "profiles[0].speed: unknown field"},
      {R"({"profiles": [)" + good + "," + good + "]}",
       "profiles[1].name: \"casual\" is there twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // The second argument is the name the message must start its place with. Another exception
      // type would slip past the catch below and fail the test.
      PlayerProfile::FromJson(nlohmann::json::parse(c.json), "settings/profiles.json");
      ADD_FAILURE() << "no error";
    } catch (const SceneDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr("settings/profiles.json: " + c.error));
    }
  }
}

TEST(SimulateOptionsTest, ASliceIsKOfNFromOne) {
  struct Case {
    const char* text;
    bool ok;
    int k;
    int n;
  };
  const Case cases[] = {{"1/1", true, 1, 1},   {"3/8", true, 3, 8},  {"8/8", true, 8, 8},
                        {"0/8", false, 0, 0},  {"9/8", false, 0, 0}, {"1/0", false, 0, 0},
                        {"2", false, 0, 0},    {"a/b", false, 0, 0}, {"1/2/3", false, 0, 0},
                        {"-1/2", false, 0, 0}, {"", false, 0, 0}};
  for (const Case& c : cases) {
    // Starting from -1 shows that ParseSlice wrote both numbers itself. After a refused text the
    // slice is not looked at.
    Slice slice{-1, -1};
    EXPECT_EQ(ParseSlice(c.text, slice), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(slice.index, c.k) << c.text;
      EXPECT_EQ(slice.count, c.n) << c.text;
    }
  }
}

// The whole command, with its worker processes (the real fenomen binary).
class SimulateCommandTest : public ::testing::Test {
 protected:
  // Runs the command for 2 profiles with 5 players each, 10 players in all over 3 levels, and
  // returns its exit code. A test can swap the worker program to see how failures are handled.
  int Simulate(const std::filesystem::path& out, Slice shard = {}, int jobs = 2,
               std::filesystem::path program = FENOMEN_BINARY_DIR "/fenomen") {
    AppOptions options;
    options.assetsDir = kAssets.string();
    SimulateOptions simulate;
    simulate.players = 5;
    simulate.levels = 3;
    simulate.profiles = {"skilled", "casual"};
    simulate.jobs = jobs;
    simulate.shard = shard;
    simulate.out = out;
    simulate.program = std::move(program);
    std::ostringstream sink;
    const int code = RunSimulate(options, simulate, sink, err_);
    out_ = sink.str();
    return code;
  }

  test::TempDir dir_;
  std::string out_;
  // Keeps collecting over several calls in one test, whereas out_ holds just the latest call's
  // output.
  std::ostringstream err_;
};

TEST_F(SimulateCommandTest, WritesOneRowPerPlayerAndLevelAndShardsAddUpToTheWhole) {
  const auto whole = dir_.Path() / "whole";
  ASSERT_EQ(Simulate(whole, {1, 1}, 3), 0) << err_.str();
  EXPECT_THAT(out_, HasSubstr("players: 10\n"));
  EXPECT_THAT(out_, HasSubstr("stuck: 0\n"));
  const auto players = ReadLines(whole / "players.csv");
  // One header line and 10 players.
  ASSERT_EQ(players.size(), 11u);
  // rfind with position 0 can match only at the start of the line, so comparing it with 0 is a
  // prefix test.
  EXPECT_EQ(players[0].rfind("profile,seed,levels_answered,stuck,followers,gold,", 0), 0u);
  EXPECT_EQ(players[1].rfind("skilled,1,3,0,", 0), 0u);
  // Rows 1 to 5 are the skilled players and 6 to 10 the casual ones: the order follows the list of
  // profiles, not which of the three jobs finished first.
  EXPECT_EQ(players[6].rfind("casual,1,3,0,", 0), 0u);
  const auto samples = ReadLines(whole / "samples.csv");
  EXPECT_EQ(samples.size(), 1u + 10 * 3);
  const auto levels = ReadLines(whole / "levels.csv");
  // Players are summed up here, leaving one row per profile and level: 6 and the header.
  ASSERT_EQ(levels.size(), 1u + 2 * 3);
  EXPECT_EQ(levels[1].rfind("skilled,1,5,", 0), 0u);
  EXPECT_THAT(levels[0], HasSubstr(",followers_p10,followers_p50,followers_p90,"));

  // Two shards of different sizes and job counts play the same players.
  const auto first = dir_.Path() / "first";
  const auto second = dir_.Path() / "second";
  ASSERT_EQ(Simulate(first, {1, 2}, 1), 0) << err_.str();
  ASSERT_EQ(Simulate(second, {2, 2}, 4), 0) << err_.str();
  std::vector<std::string> merged = ReadLines(first / "samples.csv");
  const auto more = ReadLines(second / "samples.csv");
  // Skips the second shard's header, so the merged list has one header like the whole.
  merged.insert(merged.end(), more.begin() + 1, more.end());
  std::vector<std::string> all = samples;
  // Row order depends on how players were split, so both lists are sorted before comparing;
  // starting at begin() + 1 keeps the header on top.
  std::sort(merged.begin() + 1, merged.end());
  std::sort(all.begin() + 1, all.end());
  EXPECT_EQ(merged, all);

  // The report script merges the shards into the same percentiles.
  const auto report = dir_.Path() / "report";
  const auto script = kAssets.parent_path() / "scripts" / "balance-report.py";
  const std::string command = "/usr/bin/python3 " + script.string() + " " + first.string() + " " +
                              second.string() + " --out " + report.string() + " > /dev/null";
  // system() returns a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
  // means anything.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  // The lines are compared as text, so the script must match the program's row order and number
  // format as well as its percentiles.
  EXPECT_EQ(ReadLines(report / "levels.csv"), levels);
  EXPECT_TRUE(std::filesystem::exists(report / "followers.png"));
  EXPECT_TRUE(std::filesystem::exists(report / "gold-sources.png"));
  const auto page = ReadLines(report / "report.md");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0], "# Balance report");
}

TEST_F(SimulateCommandTest, AWorkerThatFailsIsReportedNotPassedOver) {
  // /bin/false exits with 1 and prints nothing, so all 10 players stay without a result. The
  // command must still finish, count them as failed and return 1 itself.
  ASSERT_EQ(Simulate(dir_.Path() / "out", {1, 1}, 2, "/bin/false"), 1);
  EXPECT_THAT(err_.str(), HasSubstr("worker 1 ended with exit code 1"));
  EXPECT_THAT(err_.str(), HasSubstr("10 players never reported"));
  EXPECT_THAT(out_, HasSubstr("failed: 10\n"));
}

TEST(SimulateCliTest, BadArgumentsSayWhatIsWrong) {
  test::TempDir dir;
  const std::string out = (dir.Path() / "out").string();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"simulate", "--players", "2", "--levels", "1", "--shard", "3/2", "--out", out},
       "expected K/N with 1 <= K <= N"},
      {{"simulate", "--players", "2", "--levels", "1", "--profile", "pro", "--out", out},
       "no profile named \"pro\""},
      {{"simulate", "--players", "0", "--levels", "1", "--out", out}, "--players"},
      {{"save", "dump", "--record", out}, "--record works with the game"},
  };
  for (const Case& c : cases) {
    const test::CommandResult r = test::RunFenomen(c.args);
    // Any non-zero code will do; it is the message that is pinned down.
    EXPECT_NE(r.code, 0) << c.error;
    EXPECT_THAT(r.err, HasSubstr(c.error));
  }
}

}  // namespace
}  // namespace fenomen
