#include "platform/sdl/MotionMeter.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/FrameDiff.h"

namespace fenomen {

void MotionMeter::Frame(double dt, bool drawn, const FrameDiff& change) {
  const double fade = std::exp(-dt / kWindow);
  for (double& r : recent_)
    r *= fade;
  // Kept across changes of look, which start the pieces' counts again.
  speed_ *= fade;
  calm_ += dt;
  sinceReshaped_ += dt;
  if (!drawn) return;
  if (change.Reshaped()) {
    recent_.clear();
    // In frames running at whatever rate the loop runs now.
    if (sinceReshaped_ < std::max(kQuickChanges, 1.5 * dt)) Restless();
    sinceReshaped_ = 0;
    return;
  }
  const std::vector<int>& moves = change.Moves();
  if (recent_.size() != moves.size()) recent_.assign(moves.size(), 0);
  double fastest = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i] > kJumpPixels) Restless();  // a jump shows, however seldom
    recent_[i] += moves[i];
    fastest = std::max(fastest, recent_[i]);
  }
  // What faded in over the window is about a piece's speed times the window.
  speed_ = std::max(speed_, fastest / kWindow);
  if (fastest / kWindow > kSlowFps) Restless();
}

double MotionMeter::SlowFps() const {
  // A piece speeding up takes a while to show in its count.
  constexpr double kRoom = 1.5;
  return std::clamp(std::ceil(speed_ * kRoom), kSlowestFps, kSlowFps);
}

}  // namespace fenomen
