#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace fenomen {

// The progress bar on stderr while the simulator runs:
//   simulate [##########----------]  1500/3000 players  21 s
// redrawn in place at most ten times a second.
class SimulateProgress {
 public:
  SimulateProgress(std::ostream& err, int total, bool enabled);

  void Update(int done);
  // The last drawing, then a new line.
  void Finish(int done);

  static std::string Bar(int done, int total, double seconds);

 private:
  std::ostream& err_;
  int total_;
  bool enabled_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_{};
  int lastDone_ = -1;
};

}  // namespace fenomen
