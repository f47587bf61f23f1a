#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fenomen::test {

struct KilledWriter {
  std::vector<std::int64_t> acknowledged;  // the numbers the writer printed, in order
  int status = 0;                          // as waitpid reports it
};

// Starts the writer tool `tool` (a program under tests/tools) with the
// arguments `dir`, `first` and `more`; it prints one number per line for each
// write it has made durable. The tool is killed with SIGKILL `delay` after its
// first line (after its start when `afterFirstAck` is false), and what it
// acknowledged is collected.
KilledWriter RunAndKill(const std::string& tool, const std::filesystem::path& dir,
                        std::int64_t first, std::chrono::milliseconds delay,
                        bool afterFirstAck = true, const std::vector<std::string>& more = {});

}  // namespace fenomen::test
