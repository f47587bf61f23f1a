#pragma once

#include <cstdint>

#include "platform/core/Haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace fenomen {

class Log;

// Haptic pulses through SDL rumble: a game controller's rumble, or else a
// haptic device's. Without either, each pulse is a debug log line. Devices
// are looked for on the first pulse (and again now and then while there is
// none), so start-up never waits for them.
class SdlHaptics : public Haptics {
 public:
  explicit SdlHaptics(Log& log);
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Pulse(HapticPulse pulse) override;

  bool HasDevice() const { return controller_ != nullptr || haptic_ != nullptr; }
  int Count() const { return count_; }

 private:
  void LookForDevice();
  void Close();

  Log& log_;
  bool initialised_ = false;
  std::uint32_t lastLook_ = 0;
  bool looked_ = false;
  _SDL_GameController* controller_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  int count_ = 0;
};

}  // namespace fenomen
