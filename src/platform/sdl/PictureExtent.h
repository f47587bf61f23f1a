#pragma once

#include <SDL_rect.h>

struct SDL_Surface;

namespace fenomen {

// Where a picture has pixels, in its own pixels: `content` holds every pixel
// that is not wholly clear (empty for a clear picture), `core` is the largest
// rectangle of wholly opaque pixels (empty when there is none). Copied 1:1, a
// picture need only be copied where it has content, and what is under its
// core does not show.
struct PictureExtent {
  SDL_Rect content{};
  SDL_Rect core{};

  // A picture of w x h whose pixels are not known: all of it may show, none
  // of it surely covers.
  static PictureExtent Whole(int w, int h) { return {{0, 0, w, h}, {}}; }
  // Measured from a 32-bit surface with an alpha channel; any other is Whole.
  static PictureExtent Of(SDL_Surface* surface);
};

}  // namespace fenomen
