/*
 * Plays a batch of simulated players across worker processes and gathers their results into
 * tables, a summary and an exit code. The parent picks the profiles, plans one task per profile
 * and seed, and starts this same program again with arguments that make each worker plan the
 * identical list. A worker plays its share and prints each result under its task number, which the
 * parent's tables read back. The task number is the only link between the two sides, so planning
 * must give the same order in both.
 */
#include "app/SimulateCommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "app/AppOptions.h"
#include "app/ContentHash.h"
#include "app/PlayerProfile.h"
#include "app/SimulateOptions.h"
#include "app/SimulatePlayer.h"
#include "app/SimulateProgress.h"
#include "app/SimulateTables.h"
#include "app/SimulateWorkerPool.h"
#include "platform/core/FieldCodec.h"

namespace fenomen {

namespace {

// The first and last seed of a shard: slice K of N of 1..players.
std::pair<std::uint64_t, std::uint64_t> ShardSeeds(int players, Slice shard) {
  // Widened before multiplying, so that shard times players cannot overflow an int.
  const auto p = static_cast<std::uint64_t>(players);
  const auto k = static_cast<std::uint64_t>(shard.index);
  const auto n = static_cast<std::uint64_t>(shard.count);
  // Neighbouring shards share the same rounded boundary, so they neither overlap nor leave a gap:
  // 10 players in 3 shards give 1..3, 4..6 and 7..10. With more shards than players some are
  // empty, with last below first: shard 1 of 3 for 2 players is 1..0.
  return {(k - 1) * p / n + 1, k * p / n};
}

// The profiles asked for, in the order asked (all of the table when none).
bool PickProfiles(const AppOptions& options, const SimulateOptions& simulate,
                  std::vector<PlayerProfile>& picked, std::ostream& err) {
  std::vector<PlayerProfile> table;
  try {
    table = PlayerProfile::LoadAll(options.AssetsDir());
  } catch (const SceneDataError& e) {
    err << "simulate: " << e.what() << "\n";
    return false;
  }
  if (simulate.profiles.empty()) {
    picked = table;
    return true;
  }
  for (const std::string& name : simulate.profiles) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&name](const PlayerProfile& p) { return p.name == name; });
    if (it == table.end()) {
      std::string known;
      for (const PlayerProfile& p : table)
        known += (known.empty() ? "" : ", ") + p.name;
      err << "simulate: no profile named \"" << name << "\" in " << PlayerProfile::kFile
          << " (there are: " << known << ")\n";
      return false;
    }
    // A name given twice is kept once, at its first place; otherwise the same profile and seed
    // would be played and counted twice.
    if (std::none_of(picked.begin(), picked.end(),
                     [&name](const PlayerProfile& p) { return p.name == name; })) {
      picked.push_back(*it);
    }
  }
  return true;
}

// Orders tasks by profile, then by seed. With seeds 4..6 and two profiles, tasks 0..2 belong to
// the first and 3..5 to the second, so task 4 is the second profile with seed 5. An empty shard
// gives no tasks.
std::vector<SimulateTask> PlanTasks(const std::vector<PlayerProfile>& profiles, int players,
                                    Slice shard) {
  const auto [first, last] = ShardSeeds(players, shard);
  std::vector<SimulateTask> tasks;
  for (std::size_t p = 0; p < profiles.size(); ++p) {
    for (std::uint64_t seed = first; seed <= last; ++seed)
      tasks.push_back({static_cast<int>(p), seed});
  }
  return tasks;
}

// Takes every count-th task starting at its own 1-based index: worker 2 of 4 with 10 tasks plays
// 1, 5 and 9. This spreads each profile over the workers instead of giving one of them a whole
// block.
int RunWorker(const AppOptions& options, const SimulateOptions& simulate,
              const std::vector<PlayerProfile>& profiles, const std::vector<SimulateTask>& tasks,
              std::ostream& out) {
  SimulatePlayer player(options.AssetsDir());
  for (std::size_t t = static_cast<std::size_t>(simulate.worker.index - 1); t < tasks.size();
       t += static_cast<std::size_t>(simulate.worker.count)) {
    const SimulatedRun run = player.Play(profiles[static_cast<std::size_t>(tasks[t].profile)],
                                         tasks[t].seed, simulate.levels);
    // Written with the number from the full list, not the worker's own count, and flushed so the
    // parent sees each run as it ends.
    out << SimulateTables::ToLines(t, run) << std::flush;
  }
  return 0;
}

// Repeats whatever shapes the task list: players, shard and profiles. The list is the same for all
// workers; the number of jobs goes to the pool separately.
std::vector<std::string> WorkerArgs(const AppOptions& options, const SimulateOptions& simulate,
                                    const std::vector<PlayerProfile>& profiles) {
  std::vector<std::string> args = {"simulate",
                                   "--players",
                                   std::to_string(simulate.players),
                                   "--levels",
                                   std::to_string(simulate.levels),
                                   "--shard",
                                   fmt::format("{}/{}", simulate.shard.index, simulate.shard.count),
                                   "--out",
                                   simulate.out.string(),
                                   "--assets",
                                   options.AssetsDir().string()};
  // Names the picked profiles one by one even when all were taken by default, which fixes their
  // order for the workers.
  for (const PlayerProfile& p : profiles) {
    args.push_back("--profile");
    args.push_back(p.name);
  }
  return args;
}

bool WriteSummary(const std::filesystem::path& file, const SimulateOptions& simulate,
                  const SimulateTables& tables, const std::string& content, int jobs,
                  double seconds) {
  const auto [first, last] = ShardSeeds(simulate.players, simulate.shard);
  nlohmann::ordered_json profiles = nlohmann::ordered_json::array();
  for (const PlayerProfile& p : tables.Profiles()) {
    profiles.push_back({{"name", p.name},
                        {"rightRate", p.rightRate},
                        {"ads", AdsPolicyName(p.ads)},
                        {"house", HousePolicyName(p.house)},
                        {"offers", p.takesOffers}});
  }
  // The ordered JSON type keeps the keys in the order written here.
  const nlohmann::ordered_json summary = {
      {"players", simulate.players},
      {"levels", simulate.levels},
      {"shard", fmt::format("{}/{}", simulate.shard.index, simulate.shard.count)},
      {"seeds", {first, last}},
      {"profiles", profiles},
      {"runs", tables.Tasks().size()},
      {"stuck", tables.Stuck()},
      {"failed", tables.Failed()},
      {"jobs", jobs},
      {"wall_seconds", std::round(seconds * 100) / 100},
      {"content", content},
  };
  std::ofstream f(file, std::ios::trunc);
  f << summary.dump(2) << "\n";
  // Flushed before the state is checked, so a failed write of buffered text counts too; a file
  // that could not be opened also ends up false here.
  f.flush();
  return static_cast<bool>(f);
}

}  // namespace

int RunSimulate(const AppOptions& options, const SimulateOptions& simulate, std::ostream& out,
                std::ostream& err) {
  std::vector<PlayerProfile> profiles;
  if (!PickProfiles(options, simulate, profiles, err)) return 1;
  const std::vector<SimulateTask> tasks = PlanTasks(profiles, simulate.players, simulate.shard);
  // Workers leave before the folder, tables and summary are touched; those belong to the parent
  // alone.
  if (simulate.isWorker) return RunWorker(options, simulate, profiles, tasks, out);

  const auto start = std::chrono::steady_clock::now();
  std::error_code ec;
  std::filesystem::create_directories(simulate.out, ec);
  if (ec) {
    err << "simulate: cannot make " << simulate.out.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // No more workers than tasks: 16 cores and 6 tasks give 6 jobs. The inner max keeps the upper
  // bound at 1 for an empty shard, since clamp needs it no lower than the lower one.
  const int jobs = std::clamp(simulate.jobs > 0 ? simulate.jobs : cores, 1,
                              std::max(1, static_cast<int>(tasks.size())));
  SimulateTables tables(profiles, tasks);
  std::vector<std::string> problems;
  if (!tasks.empty()) {
    std::filesystem::path program = simulate.program;
    // On Linux this link points at the running executable. `ec` is known to be clear at this
    // point, so an error seen below can only come from this call.
    if (program.empty()) program = std::filesystem::read_symlink("/proc/self/exe", ec);
    SimulateWorkerPool pool;
    std::string error;
    if (ec || !pool.Start(program, WorkerArgs(options, simulate, profiles), jobs, error)) {
      err << "simulate: " << (ec ? "cannot find this program: " + ec.message() : error) << "\n";
      return 1;
    }
    SimulateProgress progress(err, static_cast<int>(tasks.size()), simulate.progressBar);
    int badLines = 0;
    // Collect returns the pool's own problems; the ones found later are appended after them.
    problems = pool.Collect(
        [&](std::string_view line) {
          if (!tables.ReadLine(line)) ++badLines;
        },
        [&] { progress.Update(tables.Finished()); });
    progress.Finish(tables.Finished());
    if (badLines > 0)
      problems.push_back(fmt::format("{} result lines could not be read", badLines));
  }
  for (std::size_t t = 0; t < tasks.size(); ++t) {
    const SimulatedRun& run = tables.Run(t);
    const std::string who = fmt::format(
        "{} player {}", profiles[static_cast<std::size_t>(tasks[t].profile)].name, tasks[t].seed);
    // A failure takes precedence over being stuck, so a run adds at most one problem here.
    if (!run.failure.empty()) {
      problems.push_back(who + ": " + run.failure);
    } else if (run.stuck) {
      problems.push_back(who + " got stuck: " + run.stuckReason);
    }
  }
  const int missing = static_cast<int>(tasks.size()) - tables.Finished();
  if (missing > 0) problems.push_back(fmt::format("{} players never reported", missing));

  std::string error;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The summary is only tried once the tables are written. If it is the summary that fails,
  // `error` is still empty, which selects the message below.
  if (!tables.Write(simulate.out, error) ||
      !WriteSummary(simulate.out / "simulation.json", simulate, tables,
                    ContentHash(options.AssetsDir()), jobs, seconds)) {
    err << "simulate: " << (error.empty() ? "cannot write simulation.json" : error) << "\n";
    return 1;
  }
  out << "players: " << tasks.size() << "\n";
  out << "levels: " << simulate.levels << "\n";
  out << "stuck: " << tables.Stuck() << "\n";
  out << "failed: " << tables.Failed() << "\n";
  out << "jobs: " << jobs << "\n";
  out << "wall_seconds: " << fmt::format("{:.2f}", seconds) << "\n";
  out << "out: " << simulate.out.string() << "\n";
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
    err << "simulate: " << problems[i] << "\n";
  if (problems.size() > kShown) err << "simulate: and " << problems.size() - kShown << " more\n";
  // Problems give exit code 1 although the output files have been written, so partial results stay
  // readable.
  return problems.empty() ? 0 : 1;
}

}  // namespace fenomen
