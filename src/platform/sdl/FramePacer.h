#pragma once

#include <cstdint>

namespace fenomen {

// Keeps the loop at no more than `fps` frames a second when the display does
// not pace it (no vsync, or nothing presented), and measures each frame's
// real duration.
class FramePacer {
 public:
  explicit FramePacer(double fps = 60);

  void SetFps(double fps) { frameSeconds_ = 1.0 / fps; }
  // Seconds since the previous call (the first call: one frame's worth).
  double NextFrame();
  // Seconds until one frame's time has passed since the last NextFrame (0
  // when it has).
  double SecondsLeft() const;
  double FrameSeconds() const { return frameSeconds_; }

 private:
  double Now() const;

  double frameSeconds_;
  double frequency_;
  double last_ = -1;
};

}  // namespace fenomen
