#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace fenomen {

// How a helper program that was waited for ended.
struct HelperExit {
  int startError = 0;     // the error number when it could not be started
  bool timedOut = false;  // still running at the deadline, so it was killed
  int signal = 0;         // the signal that ended it
  int code = -1;          // its exit code when it exited by itself

  bool Ok() const { return startError == 0 && !timedOut && signal == 0 && code == 0; }
  // For the log: "exit code 1", "cannot be started (No such file or directory)"...
  std::string Describe() const;
};

// Starts `argv[0]` found on PATH with an argument vector, never through a
// shell, its standard streams on /dev/null. 0 when it started, else the error
// number.
int SpawnHelper(std::vector<std::string> argv, pid_t& pid);

// Starts a helper and waits for it; one still running after `timeout` is
// killed, so a helper that hangs never holds its caller for longer.
HelperExit RunHelper(std::vector<std::string> argv, std::chrono::milliseconds timeout);

}  // namespace fenomen
