#pragma once

#include <SDL_blendmode.h>
#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/DrawOp.h"

namespace fenomen {

// The corners of `dst` turned `angle` degrees clockwise about `pivot` (from
// dst's top left corner), in the target's pixels.
std::array<SDL_FPoint, 4> TurnedCorners(const SDL_FRect& dst, float angle, SDL_FPoint pivot);
// Every whole pixel a copy turned so may change, with a margin for the
// smoothing.
SDL_Rect TurnedReach(const SDL_FRect& dst, float angle, SDL_FPoint pivot);

// The drawing calls of one frame, recorded instead of made: a frame can then
// be compared with the last one drawn by what reaches the pixels (not by the
// float positions behind them), and drawn whole or only where it changed.
class DrawOps {
 public:
  // Starts a new frame on a target of this size; the clip is the whole target.
  void Reset(int width, int height);

  void SetClip(const SDL_Rect& clip) { clip_ = clip; }
  void ResetClip() { clip_ = target_; }

  void Clear(SDL_Color colour);
  // Opaque colours are written, others blended.
  void Fill(const SDL_Rect& rect, SDL_Color colour);
  // `src` of the texture to `dst`, tinted. `look` (0: the picture) says
  // what it shows whatever its size.
  void Copy(SDL_Texture* texture, std::uint64_t picture, const SDL_Rect& src, const SDL_Rect& dst,
            SDL_Color tint, std::uint64_t look = 0);
  void CopyEx(SDL_Texture* texture, std::uint64_t picture, const SDL_FRect& dst, float angle,
              SDL_FPoint pivot, int flip, SDL_Color tint, std::uint64_t look = 0);
  // The last call copies a picture turned beforehand, or only the part of a
  // picture that has pixels: `place` turned `angle` about `pivot` is where
  // the piece itself lies (for telling how far it moved).
  void MarkPiece(const SDL_FRect& place, float angle, SDL_FPoint pivot);
  // The last call paints `rect` wholly opaque (an opaque shape's core):
  // whatever was drawn there before it does not show.
  void MarkOpaque(const SDL_Rect& rect);
  // Untextured triangles take `blend`; textured ones the texture's own.
  void Geometry(SDL_Texture* texture, std::uint64_t picture, const SDL_Vertex* vertices,
                int vertexCount, const int* indices, int indexCount, SDL_BlendMode blend);

  const std::vector<DrawOp>& Ops() const { return ops_; }
  const std::vector<SDL_Vertex>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  const SDL_Rect& Target() const { return target_; }
  // Equal signatures: the same calls, so the same picture.
  std::uint64_t Signature() const { return signature_; }

  // Whether op `i` here and op `j` of `other` draw the same pixels.
  bool Same(std::size_t i, const DrawOps& other, std::size_t j) const;
  // Whether a later op than `i` paints all of `rect` opaque, so nothing op
  // `i` draws there shows.
  bool HiddenAfter(std::size_t i, const SDL_Rect& rect) const;

  // Makes every call.
  void Draw(SDL_Renderer* renderer) const;
  // Makes the calls that reach `area`, kept inside it: with what was drawn
  // outside it left alone, the picture is the one Draw(renderer) gives. The
  // first calls of a frame must cover the whole target opaquely (a clear, or
  // bars and an opaque background), so an area is drawn from scratch.
  // `from`: the calls before it are on the target already (a backdrop).
  // What a later call paints opaque is not drawn under it: a call whose
  // pixels come out the same however it is clipped is clipped around it,
  // any other is left out only where it is wholly covered.
  void Draw(SDL_Renderer* renderer, const SDL_Rect& area, std::size_t from = 0) const;
  // Makes the first `count` calls whole.
  void DrawFirst(SDL_Renderer* renderer, std::size_t count) const;

 private:
  DrawOp& Add(DrawOpKind kind);
  void Finish(DrawOp& op, const SDL_Rect& reach);
  // `current` is the clip last set, so that it is set only when it changes.
  void Make(SDL_Renderer* renderer, const DrawOp& op, const SDL_Rect* area,
            SDL_Rect& current) const;

  // Takes what `cover` paints out of the pieces of a call left to draw.
  void Uncover(const SDL_Rect& cover) const;

  std::vector<DrawOp> ops_;
  // Reused by Draw(area): the calls reaching the area, what of the area
  // those that cover some of it paint opaque and where they are among them,
  // and the pieces of a call still to draw.
  mutable std::vector<std::size_t> reaching_;
  mutable std::vector<SDL_Rect> covers_;
  mutable std::vector<std::size_t> coverAt_;
  mutable std::vector<SDL_Rect> pieces_;
  mutable std::vector<SDL_Rect> cut_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Rect target_{};
  SDL_Rect clip_{};
  std::uint64_t signature_ = 0;
};

}  // namespace fenomen
