#pragma once

#include <iosfwd>

namespace fenomen {

struct AppOptions;
struct SimulateOptions;

// `fenomen simulate`: runs the players of each profile (seeds 1..players, or
// one shard of them) in worker processes, one engine and one temporary save
// per player, and writes samples.csv, players.csv, levels.csv and
// simulation.json into the out folder. With `isWorker` set it is one of those
// workers: it plays its share of the players and prints their results.
int RunSimulate(const AppOptions& options, const SimulateOptions& simulate, std::ostream& out,
                std::ostream& err);

}  // namespace fenomen
