#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace fenomen {

// Worker processes of the balance simulator: the same program started N
// times (posix_spawn, no shell) with "--worker K/N" added, each writing its
// results a line at a time to a pipe that is read here.
class SimulateWorkerPool {
 public:
  SimulateWorkerPool() = default;
  // Kills and reaps workers still running (an early return).
  ~SimulateWorkerPool();
  SimulateWorkerPool(const SimulateWorkerPool&) = delete;
  SimulateWorkerPool& operator=(const SimulateWorkerPool&) = delete;

  // False, with `error`, when a worker cannot be started; those already
  // started are stopped again.
  bool Start(const std::filesystem::path& program, const std::vector<std::string>& args, int count,
             std::string& error);

  // Reads until every worker has closed its output and ended: each whole
  // line goes to `onLine`, `idle` runs at least every tenth of a second.
  // Returns one description per worker that failed (exit code, signal).
  std::vector<std::string> Collect(const std::function<void(std::string_view)>& onLine,
                                   const std::function<void()>& idle);

 private:
  struct Worker {
    pid_t pid = -1;
    int fd = -1;  // the read end of its output, -1 once it closed
    std::string buffer;
  };
  void StopAll();

  std::vector<Worker> workers_;
};

}  // namespace fenomen
