/*
 * Rasterises antialiased shapes on the CPU into 32-bit ARGB surfaces, with edge coverage carried
 * in the alpha. Ellipse and Rounded return a new surface in the final size and colour, or null on
 * failure, and the caller owns it. Disc instead lends white textures from a fixed set of sizes,
 * built on first use and kept until the destructor, which must run before the renderer is
 * destroyed.
 */
#include "platform/sdl/ShapeTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fenomen {

namespace {

SDL_Texture* MakeDisc(SDL_Renderer* renderer, int size) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  const float r = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 y * surface->pitch);
    for (int x = 0; x < size; ++x) {
      // Distances are taken from pixel centres: at size 4, r is 2 and pixel (0, 1) lies 1.58 from
      // the middle, giving coverage 0.92 and alpha 234.
      const float dx = static_cast<float>(x) + 0.5f - r;
      const float dy = static_cast<float>(y) + 0.5f - r;
      // Coverage of the pixel by the disc edge, about one pixel wide.
      const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255));
      // Even clear pixels stay white, so linear filtering brings no dark fringe to the edge.
      row[x] = (alpha << 24) | 0x00FFFFFFu;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture != nullptr) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

// Pixel value of `colour` at `coverage` (0..1) of its alpha.
std::uint32_t Covered(SDL_Color colour, float coverage) {
  // Only alpha is scaled, the colour is not premultiplied: alpha 128 at coverage 0.5 gives 64.
  const auto alpha =
      static_cast<std::uint32_t>(std::lround(coverage * static_cast<float>(colour.a)));
  return (alpha << 24) | (static_cast<std::uint32_t>(colour.r) << 16) |
         (static_cast<std::uint32_t>(colour.g) << 8) | colour.b;
}

std::uint32_t* Row(SDL_Surface* s, int y) {
  // The pitch counts bytes and may include padding, hence the byte pointer for the offset.
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

}  // namespace

SDL_Surface* ShapeTextures::Ellipse(int w, int h, SDL_Color colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  const float a = static_cast<float>(w) / 2;
  const float b = static_cast<float>(h) / 2;
  const float edge = std::min(a, b);  // pixels per unit of normalised radius
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = Row(s, y);
    const float dy = (static_cast<float>(y) + 0.5f - b) / b;
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - a) / a;
      const float d = std::sqrt(dx * dx + dy * dy);
      // For 8x4, edge is 2: pixel (7, 2) has d = 0.91 and coverage 0.68. The fade is about one
      // pixel wide across the short axis and wider along the long one.
      row[x] = Covered(colour, std::clamp((1 - d) * edge + 0.5f, 0.0f, 1.0f));
    }
  }
  return s;
}

SDL_Surface* ShapeTextures::Rounded(int w, int h, int radius, SDL_Color colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  // At most half the shorter side, so corners cannot overlap: 10x7 with radius 9 gets 3.
  const float r = static_cast<float>(std::clamp(radius, 0, std::min(w, h) / 2));
  const std::uint32_t solid = Covered(colour, 1);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = Row(s, y);
    const float py = static_cast<float>(y) + 0.5f;
    // Distance into a corner's square, or 0 outside the corner rows.
    const float cy = py < r                           ? r - py
                     : py > static_cast<float>(h) - r ? py - (static_cast<float>(h) - r)
                                                      : 0;
    for (int x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float cx = px < r                           ? r - px
                       : px > static_cast<float>(w) - r ? px - (static_cast<float>(w) - r)
                                                        : 0;
      // Only pixels inside a corner square have both distances positive; radius 0 therefore fills
      // the whole rectangle.
      if (cx <= 0 || cy <= 0) {
        row[x] = solid;
        continue;
      }
      row[x] = Covered(colour, std::clamp(r - std::sqrt(cx * cx + cy * cy) + 0.5f, 0.0f, 1.0f));
    }
  }
  return s;
}

ShapeTextures::ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

ShapeTextures::~ShapeTextures() {
  for (SDL_Texture* t : discs_) {
    if (t != nullptr) SDL_DestroyTexture(t);
  }
}

SDL_Texture* ShapeTextures::Disc(float pixels, int* size) {
  std::size_t i = 0;
  // With kSizes ascending, this stops at the first size not below `pixels`, or at the last one
  // when all are smaller.
  while (i + 1 < kSizes.size() && static_cast<float>(kSizes[i]) < pixels)
    ++i;
  // A failed creation leaves the slot null, so the next call tries again.
  if (discs_[i] == nullptr) discs_[i] = MakeDisc(renderer_, kSizes[i]);
  *size = kSizes[i];
  return discs_[i];
}

}  // namespace fenomen
