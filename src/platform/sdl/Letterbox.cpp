/*
 * Works out one scale and the two bar offsets when built; the conversions both ways share them, so
 * they undo each other up to rounding.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>

namespace fenomen {

// At least one pixel a side keeps scale_ above 0, as ToCanvas divides by it.
Letterbox::Letterbox(int pixelWidth, int pixelHeight)
    : pixelWidth_(std::max(pixelWidth, 1)), pixelHeight_(std::max(pixelHeight, 1)) {
  // The tighter side decides: 1920 x 1080 pixels give min(1.78, 0.5625), a canvas 607.5 wide with
  // left_ at 656.25.
  scale_ = std::min(static_cast<float>(pixelWidth_) / kCanvasWidth,
                    static_cast<float>(pixelHeight_) / kCanvasHeight);
  left_ = (static_cast<float>(pixelWidth_) - Width()) / 2;
  top_ = (static_cast<float>(pixelHeight_) - Height()) / 2;
}

Vec2 Letterbox::ToPixels(Vec2 canvas) const {
  return {left_ + (canvas.x + kCanvasWidth / 2) * scale_,
          top_ + (kCanvasHeight / 2 - canvas.y) * scale_};
}

Vec2 Letterbox::ToCanvas(Vec2 pixels) const {
  return {(pixels.x - left_) / scale_ - kCanvasWidth / 2,
          kCanvasHeight / 2 - (pixels.y - top_) / scale_};
}

bool Letterbox::OnCanvas(Vec2 pixels) const {
  return pixels.x >= left_ && pixels.x < left_ + Width() && pixels.y >= top_ &&
         pixels.y < top_ + Height();
}

}  // namespace fenomen
