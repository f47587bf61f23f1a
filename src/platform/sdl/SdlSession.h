#pragma once

#include <cstdint>

namespace fenomen {

// Keeps SDL's subsystems and SDL_ttf initialised while it lives. Sessions
// nest: SDL counts each subsystem's users, and the last one out shuts SDL
// down, so a test can make and drop front ends freely.
class SdlSession {
 public:
  // `subsystems` are SDL_INIT_* flags (0 for none: fonts and surfaces only).
  explicit SdlSession(std::uint32_t subsystems);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  bool Ok() const { return ok_; }

 private:
  std::uint32_t subsystems_ = 0;
  bool ok_ = false;
  bool ttf_ = false;
};

}  // namespace fenomen
