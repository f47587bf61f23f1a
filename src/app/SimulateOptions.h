#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

// One slice of a whole: K of N, from 1.
struct Slice {
  int index = 1;
  int count = 1;
};
// "K/N" with 1 <= K <= N; false otherwise.
bool ParseSlice(std::string_view text, Slice& slice);

// `fenomen simulate`'s settings.
struct SimulateOptions {
  int players = 1;                    // seeds 1..players for each profile
  int levels = 116;                   // levels each player answers
  std::vector<std::string> profiles;  // empty: every profile of the table
  int jobs = 0;                       // worker processes; 0: one per core
  Slice shard;                        // only this slice of the seeds
  std::filesystem::path out;          // the folder of the tables
  bool progressBar = false;           // draw one on stderr while it runs
  std::filesystem::path program;      // the fenomen binary the workers run; empty: this one
  Slice worker;                       // in a worker: which share of the runs is its own
  bool isWorker = false;
};

}  // namespace fenomen
