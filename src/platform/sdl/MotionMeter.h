#pragma once

#include <vector>

namespace fenomen {

class FrameDiff;

// Decides how often the frame loop must run. While every piece of the
// picture creeps slower than kSlowFps pixels a second, each frame at kSlowFps
// moves it by at most one whole pixel: the player sees the very same steps
// as at 60 frames a second, for a third of the work. A faster move, a piece
// that jumps, comes, goes or changes its look, or any input brings the full
// rate back at once.
class MotionMeter {
 public:
  static constexpr double kSlowFps = 20;
  // How far back motions are judged, in seconds.
  static constexpr double kWindow = 0.5;

  // One turn of the loop of `dt` seconds; `drawn` when the picture changed,
  // `change` then says how.
  void Frame(double dt, bool drawn, const FrameDiff& change);
  // Something came in (a tap, a key): whatever it starts must not wait.
  void Wake() { calm_ = 0; }
  bool Slow() const { return calm_ >= kWindow; }

 private:
  void Restless() { calm_ = 0; }

  std::vector<double> recent_;  // per piece: pixels moved, fading over the window
  double calm_ = 0;             // seconds without anything but slow creeping
};

}  // namespace fenomen
