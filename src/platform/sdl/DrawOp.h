#pragma once

#include <SDL_blendmode.h>
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>

struct SDL_Texture;

namespace fenomen {

enum class DrawOpKind : std::uint8_t {
  Clear,     // the whole target in `colour`
  Fill,      // `dst` in `colour`
  Copy,      // `src` of the texture to `dst`, tinted by `colour` (of a picture turned
             // beforehand, or cut to where it has pixels, `fdst` turned `angle`
             // about `pivot` is the piece itself)
  CopyEx,    // the whole texture to `fdst`, turned `angle` about `pivot`, flipped
  Geometry,  // triangles, with or without the texture
};

// One drawing call of a frame, in the target's pixels.
struct DrawOp {
  DrawOpKind kind = DrawOpKind::Fill;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // Fill and untextured Geometry
  SDL_Color colour{255, 255, 255, 255};      // the fill colour, or the tint and alpha
  SDL_Texture* texture = nullptr;
  // Which picture the texture holds: never reused for another picture, so
  // equal ids mean equal pixels even when a texture's memory was reused.
  std::uint64_t picture = 0;
  // What the piece shows whatever its size (a picture made at each size it
  // is drawn gets a new `picture` as it grows, but keeps its look).
  std::uint64_t look = 0;
  SDL_Rect src{};
  SDL_Rect dst{};
  SDL_FRect fdst{};
  float angle = 0;  // degrees clockwise
  SDL_FPoint pivot{};
  std::uint8_t flip = 0;  // SDL_RendererFlip bits
  int firstVertex = 0;
  int vertexCount = 0;
  int firstIndex = 0;
  int indexCount = 0;
  SDL_Rect clip{};    // drawing stays inside it
  SDL_Rect bounds{};  // every pixel the call may change (inside `clip`)
  // Its pixels come out the same whatever part of it is clipped away (a
  // fill, a 1:1 copy). Scaled, turned and triangle drawing may shift a pixel
  // when clipped, so it is only ever drawn whole.
  bool clipSafe = true;
  // Pixels it paints wholly opaque (inside `bounds`): whatever was drawn
  // there before it does not show.
  SDL_Rect opaque{};
};

}  // namespace fenomen
