/*
 * Counts live sessions and records which initialisations succeeded, so the destructor undoes just
 * those and the last session calls SDL_Quit.
 */
#include "platform/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace fenomen {

namespace {
int sessions = 0;
}  // namespace

SdlSession::SdlSession(std::uint32_t subsystems) {
  // Counted before anything can fail, because the destructor decrements either way.
  ++sessions;
  if (subsystems != 0 && SDL_InitSubSystem(subsystems) != 0) return;
  subsystems_ = subsystems;
  if (TTF_Init() != 0) return;
  ttf_ = true;
  ok_ = true;
}

SdlSession::~SdlSession() {
  if (ttf_) TTF_Quit();
  if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
  if (--sessions == 0) SDL_Quit();
}

}  // namespace fenomen
