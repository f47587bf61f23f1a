#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/PlayerProfile.h"
#include "app/SimulatePlayer.h"

namespace fenomen {

// One simulated player to run: a profile of the table and a seed.
struct SimulateTask {
  int profile = 0;  // index into the plan's profiles
  std::uint64_t seed = 1;
};

// The value at percentile `p` (0 to 100) of sorted values, interpolating
// linearly between the two nearest ranks (numpy's default).
double Percentile(const std::vector<double>& sorted, double p);

// The balance simulator's results and the files it writes:
//   samples.csv  profile,seed,level,<columns>: every player after every level
//                (what the report script merges shards from)
//   players.csv  profile,seed,levels_answered,stuck,<columns>: where each ended
//   levels.csv   profile,level,players,<column>_p10,_p50,_p90 ...: per profile
//                and level, over the players who got that far
class SimulateTables {
 public:
  SimulateTables(std::vector<PlayerProfile> profiles, std::vector<SimulateTask> tasks);

  const std::vector<PlayerProfile>& Profiles() const { return profiles_; }
  const std::vector<SimulateTask>& Tasks() const { return tasks_; }

  void SetRun(std::size_t task, SimulatedRun run);
  const SimulatedRun& Run(std::size_t task) const { return runs_[task]; }
  // Tasks with a run, and those whose run failed or got stuck.
  int Finished() const { return finished_; }
  int Stuck() const;
  int Failed() const;

  // One worker output line (see ToLines); false when it is not one.
  bool ReadLine(std::string_view line);
  // A run as the lines a worker prints for task `task`.
  static std::string ToLines(std::size_t task, const SimulatedRun& run);

  // Writes the three tables into `dir`; false with `error` on a write fault.
  bool Write(const std::filesystem::path& dir, std::string& error) const;

 private:
  std::vector<PlayerProfile> profiles_;
  std::vector<SimulateTask> tasks_;
  std::vector<SimulatedRun> runs_;
  std::vector<char> done_;
  int finished_ = 0;
  std::vector<SimulatedRun> partial_;  // levels read for runs not yet ended
};

}  // namespace fenomen
