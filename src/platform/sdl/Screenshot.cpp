/*
 * Draws into a memory surface with SDL's software renderer and reads the result back as single
 * pixels, a flat array or a PNG. Setup goes through session, surface, renderer and drawer and
 * stops at the first failure, keeping SDL's message in error_; the readers detect that by a null
 * renderer_. SDL queues draw commands, so each reader flushes before it touches the surface
 * memory.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/SdlRenderer.h"

namespace fenomen {

Screenshot::Screenshot(int width, int height, const std::filesystem::path& assetsDir, Log& log)
    : session_(0), width_(width), height_(height) {
  if (!session_.Ok()) {
    error_ = SDL_GetError();
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  drawer_ = std::make_unique<SdlRenderer>(renderer_, assetsDir, log);
  drawer_->SetPresent(false);
  drawer_->SetTargetFormat(surface_->format->format);
}

Screenshot::~Screenshot() {
  // Teardown reverses setup: the drawer was given the renderer, and the renderer draws into the
  // surface.
  drawer_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

Pixel Screenshot::At(int x, int y) const {
  if (renderer_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  SDL_RenderFlush(renderer_);
  // The pitch counts bytes and may include padding, so the row offset is added before the cast to
  // 32-bit pixels.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
  Pixel p;
  SDL_GetRGBA(v, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

std::vector<std::uint32_t> Screenshot::Pixels() const {
  std::vector<std::uint32_t> pixels;
  if (renderer_ == nullptr) return pixels;
  SDL_RenderFlush(renderer_);
  pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
    // Takes only width_ pixels, which leaves any row padding out.
    pixels.insert(pixels.end(), row, row + width_);
  }
  return pixels;
}

bool Screenshot::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (renderer_ == nullptr) {
    error = error_;
    return false;
  }
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace fenomen
