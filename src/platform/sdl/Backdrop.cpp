#include "platform/sdl/Backdrop.h"

#include <algorithm>

#include "platform/sdl/DrawOps.h"

namespace fenomen {

Backdrop::~Backdrop() {
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
}

void Backdrop::SetFormat(std::uint32_t format) {
  if (format == format_) return;
  Drop();
  format_ = format;
}

void Backdrop::Follow(std::size_t same, const DrawOps& now) {
  if (format_ == 0) return;
  if (same < calls_) Release();
  settled_ = std::min(settled_, same);
  if (++frames_ < kSettleFrames) return;
  // A picture in use is kept: made again only once dropped, so a call that
  // seldom changes costs one picture, not one each time it does.
  if (calls_ == 0 && settled_ >= kMinCalls) Make(now, settled_);
  settled_ = std::numeric_limits<std::size_t>::max();
  frames_ = 0;
}

void Backdrop::Drop() {
  Release();
  settled_ = std::numeric_limits<std::size_t>::max();
  frames_ = 0;
}

void Backdrop::Release() {
  // A screen's worth of pixels: not kept while screens change.
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  calls_ = 0;
}

void Backdrop::Make(const DrawOps& now, std::size_t calls) {
  const SDL_Rect& target = now.Target();
  picture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, target.w, target.h);
  if (picture_ == nullptr) {
    format_ = 0;  // the renderer cannot: areas are drawn call by call
    return;
  }
  SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
  SDL_Texture* const screen = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, picture_) != 0) {
    Release();
    format_ = 0;
    return;
  }
  now.DrawFirst(renderer_, calls);
  SDL_SetRenderTarget(renderer_, screen);
  calls_ = calls;
}

void Backdrop::CopyTo(const SDL_Rect& area) const {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, picture_, &area, &area);
}

}  // namespace fenomen
