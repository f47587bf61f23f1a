/*
 * Plays short rumble pulses through SDL, holding at most one open device at a time. Each pulse
 * first drops a controller that has been unplugged, then searches if nothing is held, then plays
 * or logs. The search starts SDL's subsystems when first needed, and the destructor closes the
 * device before shutting them down.
 */
#include "platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace fenomen {

namespace {
constexpr std::uint32_t kLookAgainMs = 5000;

struct Strength {
  std::uint16_t low;   // the heavy motor
  std::uint16_t high;  // the light one
  std::uint32_t ms;
};
Strength StrengthOf(HapticPulse pulse) {
  return pulse == HapticPulse::Rigid ? Strength{0xC000, 0xFFFF, 40} : Strength{0x7000, 0x9000, 60};
}
}  // namespace

SdlHaptics::SdlHaptics(Log& log) : log_(log) {}

SdlHaptics::~SdlHaptics() {
  Close();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::Close() {
  if (controller_ != nullptr) SDL_GameControllerClose(controller_);
  if (haptic_ != nullptr) SDL_HapticClose(haptic_);
  controller_ = nullptr;
  haptic_ = nullptr;
}

void SdlHaptics::LookForDevice() {
  const std::uint32_t now = SDL_GetTicks();
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms, still too soon. looked_ lets the first search through while lastLook_ is still 0.
  if (looked_ && now - lastLook_ < kLookAgainMs) return;
  looked_ = true;
  lastLook_ = now;
  if (!initialised_) {
    // A failed start leaves the flag false, so a later search tries again.
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    if (!initialised_) return;
  }
  for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
    if (SDL_IsGameController(i) == SDL_TRUE) {
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c != nullptr && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
        controller_ = c;
        log_.Info("haptics: rumble on {}",
                  SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller");
      } else if (c != nullptr) {
        SDL_GameControllerClose(c);
      }
    }
  }
  // Skipped once a controller is held, so both pointers are never set together.
  for (int i = 0; i < SDL_NumHaptics() && controller_ == nullptr && haptic_ == nullptr; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h != nullptr && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
      log_.Info("haptics: rumble on {}", SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device");
    } else if (h != nullptr) {
      SDL_HapticClose(h);
    }
  }
}

void SdlHaptics::Pulse(HapticPulse pulse) {
  ++count_;
  if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_) != SDL_TRUE) Close();
  if (!HasDevice()) LookForDevice();
  const Strength s = StrengthOf(pulse);
  bool done = false;
  if (controller_ != nullptr) {
    done = SDL_GameControllerRumble(controller_, s.low, s.high, s.ms) == 0;
  } else if (haptic_ != nullptr) {
    // SDL takes one strength from 0 to 1 here, so only high counts: 0x9000 gives about 0.56.
    done = SDL_HapticRumblePlay(haptic_, static_cast<float>(s.high) / 0xFFFF, s.ms) == 0;
  }
  if (!done) log_.Debug("haptics: {} pulse", pulse == HapticPulse::Rigid ? "rigid" : "medium");
}

}  // namespace fenomen
