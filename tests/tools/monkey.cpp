// Plays the real game headless with random input for a long time and checks
// its invariants; scripts/monkey.sh runs it. Each seed plays on a fresh save
// of its own; a failure prints its seed and the last actions before it.
//
// Usage: monkey [ACTIONS] [--seed FIRST] [--per-seed N]
//   ACTIONS   in all (default 200000), split into runs of N (default 25000)
//   FIRST     the first run's seed (default 1); the next runs count up
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/SceneList.h"
#include "support/Monkey.h"
#include "support/TempDir.h"

namespace {

// Accepts only a whole decimal number above zero: "12" passes, while "", "0", "-3" and "12x" fail.
// `out` is overwritten even when the result is false.
bool ParseCount(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && out > 0;
}

int Usage() {
  std::fprintf(stderr, "usage: monkey [ACTIONS] [--seed FIRST] [--per-seed N]\n");
  return 2;
}

}  // namespace

// Exits with 0 when every run held, 1 at the first failed run and 2 on bad arguments.
int main(int argc, char** argv) {
  long long actions = 200000;
  long long firstSeed = 1;
  long long perSeed = 25000;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A flag with no value after it falls through to the branch below, where it fails to parse as
    // a number and gives the usage text.
    if ((arg == "--seed" || arg == "--per-seed") && i + 1 < argc) {
      if (!ParseCount(argv[++i], arg == "--seed" ? firstSeed : perSeed)) return Usage();
    } else if (!ParseCount(argv[i], actions)) {
      return Usage();
    }
  }

  const auto start = std::chrono::steady_clock::now();
  long long done = 0;
  long long checks = 0;
  long long launches = 0;
  double gameSeconds = 0;
  std::map<std::string, long long> kinds;
  std::set<int> scenes;
  long long seed = firstSeed;
  // With 60000 actions and 25000 per seed, starting at seed 1, the runs are 25000, 25000 and 10000
  // actions on seeds 1, 2 and 3.
  for (; done < actions; ++seed) {
    // Declared inside the loop so that each seed gets an empty folder, removed again before the
    // next one starts.
    fenomen::test::TempDir save("fenomen-monkey");
    fenomen::test::MonkeyOptions options;
    options.assetsDir = FENOMEN_ASSETS_DIR;
    options.dataDir = save.Path();
    options.seed = static_cast<std::uint64_t>(seed);
    options.actions = static_cast<int>(std::min(perSeed, actions - done));
    const fenomen::test::MonkeyReport report = fenomen::test::Monkey(options).Run();
    done += report.actions;
    checks += report.checks;
    launches += report.launches;
    gameSeconds += report.gameSeconds;
    for (const auto& [kind, count] : report.kinds)
      kinds[kind] += count;
    // A set, so a scene reached under several seeds counts once in the summary.
    scenes.insert(report.scenes.begin(), report.scenes.end());
    fmt::print("seed {}: {} actions, {} launches, {} checks, {} scenes, {:.1f} h of game time\n",
               seed, report.actions, report.launches, report.checks, report.scenes.size(),
               report.gameSeconds / 3600);
    // The first failure ends the program without the summary. The save folder is removed on
    // return, so the printed seed and counts are what a replay starts from.
    if (!report.Ok()) {
      fmt::print(stderr, "monkey: seed {} failed after {} actions: {}\nlast actions:\n", seed,
                 report.actions, report.failure);
      for (const std::string& line : report.lastActions)
        fmt::print(stderr, "  {}\n", line);
      // ACTIONS is the count reached, so a run of 25000 that failed after 3120 is replayed as one
      // run of 3120 on the same seed.
      fmt::print(stderr, "replay it with: scripts/monkey.sh {} --seed {} --per-seed {}\n",
                 report.actions, seed, options.actions);
      return 1;
    }
    // Stdout is buffered in blocks when it goes to a file or pipe; flushing shows each seed's line
    // as soon as its run is over.
    std::fflush(stdout);
  }

  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const fenomen::SceneList list =
      fenomen::SceneList::Load(std::string(FENOMEN_ASSETS_DIR) + "/scenes.json");
  // Names of the listed scenes that no run had active, separated by spaces.
  std::string missing;
  for (const fenomen::SceneEntry& entry : list.Entries()) {
    if (!scenes.contains(entry.index)) missing += (missing.empty() ? "" : " ") + entry.name;
  }
  fmt::print("actions: {}\n", done);
  // The loop has already counted one past the last seed played, hence the minus one.
  fmt::print("seeds: {}-{}\n", firstSeed, seed - 1);
  fmt::print("wall_seconds: {:.1f}\n", wall);
  fmt::print("invariant_checks: {}\n", checks);
  fmt::print("launches: {}\n", launches);
  fmt::print("game_hours: {:.1f}\n", gameSeconds / 3600);
  fmt::print("scenes_reached: {} of {}\n", scenes.size(), list.Count());
  fmt::print("scenes_missed: {}\n", missing.empty() ? "none" : missing);
  // Joined as "a=3 b=5", in the map's alphabetical order, so summaries of different runs line up.
  std::string byKind;
  for (const auto& [kind, count] : kinds)
    byKind += fmt::format("{}{}={}", byKind.empty() ? "" : " ", kind, count);
  fmt::print("by_kind: {}\n", byKind);
  return 0;
}
