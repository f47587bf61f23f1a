#include "platform/sdl/FramePacer.h"

#include <SDL.h>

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

void FramePacer::WaitForDeadline() const {
  if (last_ < 0) return;
  const double left = last_ + frameSeconds_ - Now();
  // SDL_Delay sleeps whole milliseconds and may oversleep by one; the rest
  // of the frame is short enough to just let pass.
  if (left > 0.001) SDL_Delay(static_cast<std::uint32_t>(left * 1000));
}

}  // namespace fenomen
