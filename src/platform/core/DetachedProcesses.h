#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fenomen {

// Starts small helper programs (a browser opener, a notification popup)
// found on PATH, with an argument vector and never a shell, their standard
// streams on /dev/null. Nobody waits for them; finished ones are reaped at
// the next start and when this goes.
class DetachedProcesses {
 public:
  DetachedProcesses() = default;
  ~DetachedProcesses();
  DetachedProcesses(const DetachedProcesses&) = delete;
  DetachedProcesses& operator=(const DetachedProcesses&) = delete;

  // `argv[0]` is the program. 0 when it started, else the error number.
  int Start(std::vector<std::string> argv);

 private:
  void Reap();
  std::vector<pid_t> children_;
};

}  // namespace fenomen
