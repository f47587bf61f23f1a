#pragma once

#include <cstdint>

namespace fenomen {

// The engine's clocks. Scaled time stands still at game speed 0, so waits,
// fixed steps, delayed calls, tweens and animation states all freeze with it.
struct Time {
  static constexpr double kFixedStep = 0.02;

  double time = 0;               // scaled seconds since start
  double deltaTime = 0;          // scaled seconds of this frame
  double unscaledTime = 0;       // real (or virtual) seconds since start
  double unscaledDeltaTime = 0;  // seconds of this frame, whatever the game speed
  double timeScale = 1;          // the game speed
  double fixedTime = 0;          // scaled time of the last fixed step
  std::uint64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
};

}  // namespace fenomen
