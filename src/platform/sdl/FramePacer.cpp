/*
 * Times frames on SDL's performance counter, taking both a frame's length and the time left in it
 * from the moment of the last NextFrame.
 */
#include "platform/sdl/FramePacer.h"

#include <SDL.h>

#include <algorithm>

namespace fenomen {

FramePacer::FramePacer(double fps)
    : frameSeconds_(1.0 / fps), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FramePacer::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_;
}

double FramePacer::NextFrame() {
  const double now = Now();
  const double dt = last_ < 0 ? frameSeconds_ : now - last_;
  last_ = now;
  return dt;
}

double FramePacer::SecondsLeft() const {
  // Before the first NextFrame there is no frame to wait out.
  if (last_ < 0) return 0;
  return std::max(0.0, last_ + frameSeconds_ - Now());
}

}  // namespace fenomen
