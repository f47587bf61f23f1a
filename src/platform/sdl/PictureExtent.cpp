/*
 * Scans a surface's alpha for two rectangles: the box around all pixels that are not wholly clear,
 * and the largest wholly opaque one within it. Of checks the format, locks the surface where
 * needed and finds the box row by row. Only when there is a box does it ask LargestOpaque, which
 * reads the same pixels and so runs before the unlock.
 */
#include "platform/sdl/PictureExtent.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace fenomen {

namespace {

// The largest rectangle of opaque pixels: row by row, each column's run of
// opaque pixels ending on the row is a bar, and the largest rectangle under
// the bars is found with a stack of rising bars.
SDL_Rect LargestOpaque(const SDL_Surface& s, Uint32 amask) {
  const int w = s.w;
  std::vector<int> height(static_cast<std::size_t>(w) + 1, 0);  // a 0 bar at the end
  std::vector<int> rising;
  rising.reserve(height.size());
  SDL_Rect best{};
  long long bestArea = 0;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * s.pitch);
    for (int x = 0; x < w; ++x)
      height[x] = (row[x] & amask) == amask ? height[x] + 1 : 0;
    rising.clear();
    // The extra step at x = w meets the 0 bar, which settles every bar still on the stack.
    for (int x = 0; x <= w; ++x) {
      // A higher bar ends here, so its widest rectangle is known; an equal one goes too, as the
      // new bar reaches just as far left. Bars 2, 3, 1: at x = 2 the 3 gives 1 x 3, then the 2
      // reaches back to column 0 and gives 2 x 2, the best.
      while (!rising.empty() && height[rising.back()] >= height[x]) {
        const int h = height[rising.back()];
        rising.pop_back();
        const int left = rising.empty() ? 0 : rising.back() + 1;
        const long long area = static_cast<long long>(h) * (x - left);
        if (area > bestArea) {
          bestArea = area;
          best = {left, y - h + 1, x - left, h};
        }
      }
      rising.push_back(x);
    }
  }
  return best;
}

}  // namespace

PictureExtent PictureExtent::Of(SDL_Surface* surface) {
  if (surface == nullptr) return {};
  const SDL_PixelFormat* f = surface->format;
  if (f == nullptr || f->BytesPerPixel != 4 || f->Amask == 0) return Whole(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return Whole(surface->w, surface->h);
  const Uint32 amask = f->Amask;
  int x0 = surface->w;
  int y0 = surface->h;
  int x1 = -1;
  int y1 = -1;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                        static_cast<std::ptrdiff_t>(y) * surface->pitch);
    int first = 0;
    while (first < surface->w && (row[first] & amask) == 0)
      ++first;
    if (first == surface->w) continue;
    int last = surface->w - 1;
    // Needs no bound of its own: the pixel at first stops it at the latest.
    while ((row[last] & amask) == 0)
      --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  PictureExtent extent;
  if (x1 >= 0) {
    extent.content = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    extent.core = LargestOpaque(*surface, amask);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return extent;
}

}  // namespace fenomen
