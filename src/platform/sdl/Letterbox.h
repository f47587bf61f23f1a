#pragma once

#include "platform/core/Math.h"

namespace fenomen {

// Fits the 1080 x 1920 canvas into a window of any size, keeping its aspect:
// the canvas is centred and the rest are bars. Converts canvas points (origin
// at the centre, y up) to pixels (origin top left, y down) and back.
class Letterbox {
 public:
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kCanvasHeight = 1920;

  Letterbox() = default;
  Letterbox(int pixelWidth, int pixelHeight);

  // Pixels per canvas unit.
  float Scale() const { return scale_; }
  // The canvas area in pixels.
  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return kCanvasWidth * scale_; }
  float Height() const { return kCanvasHeight * scale_; }
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }

  Vec2 ToPixels(Vec2 canvas) const;
  Vec2 ToCanvas(Vec2 pixels) const;
  // True when the pixel lies on the canvas, not on a bar.
  bool OnCanvas(Vec2 pixels) const;

  friend bool operator==(const Letterbox&, const Letterbox&) = default;

 private:
  int pixelWidth_ = static_cast<int>(kCanvasWidth);
  int pixelHeight_ = static_cast<int>(kCanvasHeight);
  float scale_ = 1;
  float left_ = 0;
  float top_ = 0;
};

}  // namespace fenomen
