#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace fenomen {

struct PlayerProfile;

// One simulated player's run: the metric columns (SimulateMetrics) after
// each answered level and where the run ended.
struct SimulatedRun {
  std::string failure;  // the run could not start at all
  bool stuck = false;   // it stopped before its last level
  std::string stuckReason;
  int levelsAnswered = 0;
  std::vector<std::vector<double>> levels;  // [answered - 1][column]
  std::vector<double> end;
};

// Plays simulated players one after another, each from the splash on a fresh
// temporary save with an engine of its own, headless at autoplay's frame time.
class SimulatePlayer {
 public:
  explicit SimulatePlayer(std::filesystem::path assetsDir);

  SimulatedRun Play(const PlayerProfile& profile, std::uint64_t seed, int levels);

 private:
  std::filesystem::path assetsDir_;
  Registry registry_;
};

}  // namespace fenomen
