#pragma once

#include <vector>

namespace fenomen {

class FrameDiff;

// Decides how often the frame loop must run. While every piece of the
// picture creeps slower than kSlowFps pixels a second, each frame at kSlowFps
// moves it by at most one whole pixel: the player sees the very same steps
// as at 60 frames a second, for a third of the work; slower creeping runs
// slower still, down to kSlowestFps, keeping steps of a pixel. A faster move, a piece
// that jumps, pieces that come, go or change their look in frames running
// (a fade, a pop-up growing in), or any input brings the full rate back at
// once. Changes of look further apart than a slow frame (a countdown's next
// second, an eyelid shown for a blink) are each shown at their time.
class MotionMeter {
 public:
  static constexpr double kSlowFps = 20;
  static constexpr double kSlowestFps = 10;
  // How far back motions are judged, in seconds.
  static constexpr double kWindow = 0.5;
  // A piece moving further than this in one frame jumped. A turned piece
  // creeping may take a step of its turn and a pixel of its place at once.
  static constexpr int kJumpPixels = 2;
  // Changes of look closer together than this, or than one and a half of
  // the loop's frames, come in frames running.
  static constexpr double kQuickChanges = 1.5 / kSlowFps;

  // One turn of the loop of `dt` seconds; `drawn` when the picture changed,
  // `change` then says how.
  void Frame(double dt, bool drawn, const FrameDiff& change);
  // Something came in (a tap, a key): whatever it starts must not wait.
  void Wake() { calm_ = 0; }
  bool Slow() const { return calm_ >= kWindow; }
  // The slow rate for what creeps now: as slow as the fastest piece allows
  // with a step of at most a pixel a frame (and room for it to speed up),
  // never below kSlowestFps.
  double SlowFps() const;

 private:
  void Restless() { calm_ = 0; }

  std::vector<double> recent_;      // per piece: pixels moved, fading over the window
  double calm_ = 0;                 // seconds without anything but slow creeping
  double sinceReshaped_ = kWindow;  // seconds since a piece came, went or changed its look
  double speed_ = 0;                // pixels a second of the fastest piece, fading
};

}  // namespace fenomen
