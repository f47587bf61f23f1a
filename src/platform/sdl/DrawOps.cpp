/*
 * Records a frame's drawing calls as plain data, then replays them whole or only inside an area.
 * Each recording method fills in a DrawOp and passes it to Finish, which fixes the clip and bounds
 * and chains the call into the frame's signature; marks for the last call are added afterwards.
 * Reset has to come first, as it sets the target and clip that the recording uses. Replay within
 * an area uses the recorded bounds to skip calls and the opaque rectangles to leave out what later
 * calls paint over.
 */
#include "platform/sdl/DrawOps.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace fenomen {

namespace {

class Mix {
 public:
  void Add(std::uint64_t v) {
    h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  void Add(float v) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
  void Add(const SDL_Rect& r) {
    Add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x)) << 32) |
        static_cast<std::uint32_t>(r.y));
    Add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32) |
        static_cast<std::uint32_t>(r.h));
  }
  std::uint64_t Get() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// One byte per channel with red on top, so {255, 0, 0, 128} becomes 0xFF000080 and colours compare
// as one number.
std::uint32_t Packed(SDL_Color c) {
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}

bool Equal(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool Equal(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool Equal(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y &&
         Packed(a.color) == Packed(b.color) && a.tex_coord.x == b.tex_coord.x &&
         a.tex_coord.y == b.tex_coord.y;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r{};
  // Rectangles that do not meet give an all-zero result, so callers need only test the width and
  // height.
  if (SDL_IntersectRect(&a, &b, &r) != SDL_TRUE) return {};
  return r;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The whole pixels a float box may touch, with a margin.
SDL_Rect Around(float x0, float y0, float x1, float y1, int margin) {
  // Rounds outwards, also for negative positions, where a plain cast would round towards zero.
  // With a margin of 2, x from 10.3 to 20.6 gives left 8, right 23 and so a width of 15.
  const int left = static_cast<int>(std::floor(x0)) - margin;
  const int top = static_cast<int>(std::floor(y0)) - margin;
  const int right = static_cast<int>(std::ceil(x1)) + margin;
  const int bottom = static_cast<int>(std::ceil(y1)) + margin;
  return {left, top, right - left, bottom - top};
}

}  // namespace

// Since y grows downwards, a positive angle turns clockwise: with dst {0, 0, 10, 4}, pivot {0, 0}
// and 90 degrees, the corner (10, 0) lands on (0, 10). The corners come as top left, bottom left,
// top right, bottom right, which is not the order around the outline.
std::array<SDL_FPoint, 4> TurnedCorners(const SDL_FRect& dst, float angle, SDL_FPoint pivot) {
  const float a = angle * 3.14159265358979f / 180;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float px = dst.x + pivot.x;
  const float py = dst.y + pivot.y;
  std::array<SDL_FPoint, 4> corners{};
  std::size_t k = 0;
  for (const float cx : {dst.x, dst.x + dst.w}) {
    for (const float cy : {dst.y, dst.y + dst.h})
      corners[k++] = {px + (cx - px) * c - (cy - py) * s, py + (cx - px) * s + (cy - py) * c};
  }
  return corners;
}

SDL_Rect TurnedReach(const SDL_FRect& dst, float angle, SDL_FPoint pivot) {
  const std::array<SDL_FPoint, 4> corners = TurnedCorners(dst, angle, pivot);
  float x0 = corners[0].x;
  float y0 = corners[0].y;
  float x1 = x0;
  float y1 = y0;
  for (const SDL_FPoint& p : corners) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Around(x0, y0, x1, y1, 2);
}

// Emptying the vectors keeps their memory for the next frame. The signature restarts at 0, so it
// depends on this frame's calls alone.
void DrawOps::Reset(int width, int height) {
  ops_.clear();
  vertices_.clear();
  indices_.clear();
  target_ = {0, 0, width, height};
  clip_ = target_;
  signature_ = 0;
}

// The reference points into ops_, so it holds only until the next call is added.
DrawOp& DrawOps::Add(DrawOpKind kind) {
  DrawOp& op = ops_.emplace_back();
  op.kind = kind;
  return op;
}

// Comes after the op's fields and vertices are set, because it hashes them as they stand. The
// texture pointer and the offsets into the shared arrays are left out, as the picture id and the
// vertices themselves say what is drawn. The look, clipSafe and the opaque rectangle are left out
// too, since they do not change what the call paints.
void DrawOps::Finish(DrawOp& op, const SDL_Rect& reach) {
  op.clip = clip_;
  op.bounds = Intersection(reach, clip_);
  Mix m;
  m.Add(signature_);
  // The kind takes the low byte, the blend mode starts at bit 8, the flip at bit 16, and the
  // colour fills the upper half.
  m.Add(static_cast<std::uint64_t>(op.kind) | (static_cast<std::uint64_t>(op.blend) << 8) |
        (static_cast<std::uint64_t>(op.flip) << 16) |
        (static_cast<std::uint64_t>(Packed(op.colour)) << 32));
  m.Add(op.picture);
  m.Add(op.src);
  m.Add(op.dst);
  m.Add(op.clip);
  // Only CopyEx draws from these fields. On a Copy they are notes from MarkPiece, made after this
  // hash.
  if (op.kind == DrawOpKind::CopyEx) {
    m.Add(op.fdst.x);
    m.Add(op.fdst.y);
    m.Add(op.fdst.w);
    m.Add(op.fdst.h);
    m.Add(op.angle);
    m.Add(op.pivot.x);
    m.Add(op.pivot.y);
  }
  for (int i = 0; i < op.vertexCount; ++i) {
    const SDL_Vertex& v = vertices_[op.firstVertex + i];
    m.Add(v.position.x);
    m.Add(v.position.y);
    m.Add(std::uint64_t{Packed(v.color)});
    m.Add(v.tex_coord.x);
    m.Add(v.tex_coord.y);
  }
  for (int i = 0; i < op.indexCount; ++i)
    m.Add(static_cast<std::uint64_t>(indices_[op.firstIndex + i]));
  signature_ = m.Get();
}

void DrawOps::Clear(SDL_Color colour) {
  DrawOp& op = Add(DrawOpKind::Clear);
  op.colour = colour;
  const SDL_Rect clip = clip_;
  // Finish reads clip_, so it is swapped for the whole target during the call and put back after
  // it.
  clip_ = target_;  // a clear ignores the clip
  Finish(op, target_);
  clip_ = clip;
  // Holds for any alpha, because a clear replaces pixels instead of blending with them.
  op.opaque = target_;
}

void DrawOps::Fill(const SDL_Rect& rect, SDL_Color colour) {
  DrawOp& op = Add(DrawOpKind::Fill);
  op.colour = colour;
  op.blend = colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  op.dst = rect;
  Finish(op, rect);
  // Has to follow Finish, which works out the bounds. An alpha of 254 already blends, so such a
  // fill hides nothing.
  if (colour.a == 255) op.opaque = op.bounds;
}

// Goes straight after the Copy it describes. A Copy draws from src and dst, so neither its pixels
// nor the signature change; a CopyEx would be drawn at the new place.
void DrawOps::MarkPiece(const SDL_FRect& place, float angle, SDL_FPoint pivot) {
  if (ops_.empty()) return;
  DrawOp& op = ops_.back();
  op.fdst = place;
  op.angle = angle;
  op.pivot = pivot;
}

void DrawOps::MarkOpaque(const SDL_Rect& rect) {
  if (ops_.empty()) return;
  DrawOp& op = ops_.back();
  // Cut to the bounds, so a clipped shape does not claim to cover pixels it never reached.
  op.opaque = Intersection(rect, op.bounds);
}

// One op has to cover the rectangle alone: two that hide half each still give false, which costs
// some drawing but never loses a visible pixel.
bool DrawOps::HiddenAfter(std::size_t i, const SDL_Rect& rect) const {
  for (std::size_t j = i + 1; j < ops_.size(); ++j) {
    const SDL_Rect& o = ops_[j].opaque;
    if (o.w > 0 && o.h > 0 && Contains(o, rect)) return true;
  }
  return false;
}

void DrawOps::Copy(SDL_Texture* texture, std::uint64_t picture, const SDL_Rect& src,
                   const SDL_Rect& dst, SDL_Color tint, std::uint64_t look) {
  DrawOp& op = Add(DrawOpKind::Copy);
  op.texture = texture;
  op.picture = picture;
  op.look = look != 0 ? look : picture;
  op.colour = tint;
  op.src = src;
  op.dst = dst;
  // A 32 x 32 source drawn at 32 x 32 may be clipped anywhere; drawn at 33 x 32 it is scaled and
  // may not.
  op.clipSafe = src.w == dst.w && src.h == dst.h;
  Finish(op, dst);
}

void DrawOps::CopyEx(SDL_Texture* texture, std::uint64_t picture, const SDL_FRect& dst, float angle,
                     SDL_FPoint pivot, int flip, SDL_Color tint, std::uint64_t look) {
  DrawOp& op = Add(DrawOpKind::CopyEx);
  op.texture = texture;
  op.picture = picture;
  op.look = look != 0 ? look : picture;
  op.colour = tint;
  op.fdst = dst;
  op.angle = angle;
  op.pivot = pivot;
  op.flip = static_cast<std::uint8_t>(flip);
  op.clipSafe = false;
  Finish(op, TurnedReach(dst, angle, pivot));
}

// Copies the vertices and indices into the frame's shared arrays, so the caller's may go once this
// returns. The indices stay relative to this call's own first vertex, as Make hands SDL a pointer
// to that vertex.
void DrawOps::Geometry(SDL_Texture* texture, std::uint64_t picture, const SDL_Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount, SDL_BlendMode blend) {
  DrawOp& op = Add(DrawOpKind::Geometry);
  op.texture = texture;
  op.picture = picture;
  op.look = picture;
  // A texture brings its own blend mode, so the argument is dropped; otherwise two identical
  // textured calls could compare as different.
  op.blend = texture != nullptr ? SDL_BLENDMODE_NONE : blend;
  // Both offsets are taken before the arrays grow, so they point at what is appended below.
  op.firstVertex = static_cast<int>(vertices_.size());
  op.vertexCount = vertexCount;
  op.firstIndex = static_cast<int>(indices_.size());
  op.indexCount = indexCount;
  op.clipSafe = false;
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  indices_.insert(indices_.end(), indices, indices + indexCount);
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
  for (int i = 0; i < vertexCount; ++i) {
    const SDL_FPoint& p = vertices[i].position;
    x0 = i == 0 ? p.x : std::min(x0, p.x);
    y0 = i == 0 ? p.y : std::min(y0, p.y);
    x1 = i == 0 ? p.x : std::max(x1, p.x);
    y1 = i == 0 ? p.y : std::max(y1, p.y);
  }
  // Without vertices the reach is empty, and drawing an area then skips the call.
  Finish(op, vertexCount > 0 ? Around(x0, y0, x1, y1, 1) : SDL_Rect{});
}

// Compares the values themselves, not hashes. The counts are checked before the loops, so both
// ranges have the same length, and each side starts from its own offset because the data may lie
// elsewhere in the other frame.
bool DrawOps::Same(std::size_t i, const DrawOps& other, std::size_t j) const {
  const DrawOp& a = ops_[i];
  const DrawOp& b = other.ops_[j];
  if (a.kind != b.kind || a.blend != b.blend || Packed(a.colour) != Packed(b.colour) ||
      a.picture != b.picture || a.flip != b.flip || !Equal(a.src, b.src) || !Equal(a.dst, b.dst) ||
      !Equal(a.clip, b.clip) || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
    return false;
  }
  if (a.kind == DrawOpKind::CopyEx && (!Equal(a.fdst, b.fdst) || a.angle != b.angle ||
                                       a.pivot.x != b.pivot.x || a.pivot.y != b.pivot.y)) {
    return false;
  }
  for (int k = 0; k < a.vertexCount; ++k) {
    if (!Equal(vertices_[a.firstVertex + k], other.vertices_[b.firstVertex + k])) return false;
  }
  for (int k = 0; k < a.indexCount; ++k) {
    if (indices_[a.firstIndex + k] != other.indices_[b.firstIndex + k]) return false;
  }
  return true;
}

// The one place where recorded calls reach SDL. A null area means the op's own clip applies;
// otherwise the op is also kept inside the area, with its coordinates unchanged, so only the clip
// does the cutting.
void DrawOps::Make(SDL_Renderer* renderer, const DrawOp& op, const SDL_Rect* area,
                   SDL_Rect& current) const {
  const SDL_Rect clip = area != nullptr ? Intersection(op.clip, *area) : op.clip;
  if (clip.w <= 0 || clip.h <= 0) return;
  if (!Equal(clip, current)) {
    current = clip;
    SDL_RenderSetClipRect(renderer, &clip);
  }
  switch (op.kind) {
    case DrawOpKind::Clear:
      SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
      // SDL_RenderClear ignores the clip and would wipe the whole target, so within an area a
      // filled rectangle stands in for it, unblended so that the alpha is written as well.
      if (area == nullptr) {
        SDL_RenderClear(renderer);
      } else {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &clip);
      }
      break;
    case DrawOpKind::Fill:
      SDL_SetRenderDrawBlendMode(renderer, op.blend);
      SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
      SDL_RenderFillRect(renderer, &op.dst);
      break;
    case DrawOpKind::Copy:
      // The tint stays with the texture after a call, so it is set for each copy in case another
      // op used the same texture with a different one.
      SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
      SDL_SetTextureAlphaMod(op.texture, op.colour.a);
      SDL_RenderCopy(renderer, op.texture, &op.src, &op.dst);
      break;
    case DrawOpKind::CopyEx:
      SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
      SDL_SetTextureAlphaMod(op.texture, op.colour.a);
      SDL_RenderCopyExF(renderer, op.texture, nullptr, &op.fdst, op.angle, &op.pivot,
                        static_cast<SDL_RendererFlip>(op.flip));
      break;
    case DrawOpKind::Geometry:
      if (op.texture != nullptr) {
        // The tint comes from the vertex colours here, so the texture's own is set back to
        // neutral.
        SDL_SetTextureColorMod(op.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(op.texture, 255);
      } else {
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
      }
      SDL_RenderGeometry(renderer, op.texture, vertices_.data() + op.firstVertex, op.vertexCount,
                         indices_.data() + op.firstIndex, op.indexCount);
      break;
  }
}

void DrawOps::Draw(SDL_Renderer* renderer) const {
  DrawFirst(renderer, ops_.size());
}

void DrawOps::DrawFirst(SDL_Renderer* renderer, std::size_t count) const {
  // A width of -1 matches no clip that Make would set, so the first call drawn sets its own.
  SDL_Rect current{0, 0, -1, -1};
  for (std::size_t i = 0; i < count && i < ops_.size(); ++i)
    Make(renderer, ops_[i], nullptr, current);
  SDL_RenderSetClipRect(renderer, nullptr);
}

// Expects pieces that do not overlap and leaves them so, as a blended fill drawn twice over a
// pixel would show. Leaving a piece uncut is also correct, since the cover is painted over it
// later.
void DrawOps::Uncover(const SDL_Rect& cover) const {
  // A cut into several pieces costs a call for each: worth it only for this
  // many pixels left out, and never beyond kMaxPieces.
  constexpr long long kWorthSplitting = 4096;
  constexpr std::size_t kMaxPieces = 6;
  cut_.clear();
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const SDL_Rect& p = pieces_[i];
    const SDL_Rect in = Intersection(p, cover);
    if (in.w <= 0 || in.h <= 0) {
      cut_.push_back(p);
      continue;
    }
    // What is left: the rows above and below the cover, then the columns
    // beside it.
    const SDL_Rect left[4] = {
        {p.x, p.y, p.w, in.y - p.y},
        {p.x, in.y + in.h, p.w, p.y + p.h - in.y - in.h},
        {p.x, in.y, in.x - p.x, in.h},
        {in.x + in.w, in.y, p.x + p.w - in.x - in.w, in.h},
    };
    std::size_t pieces = 0;
    for (const SDL_Rect& r : left)
      pieces += r.w > 0 && r.h > 0 ? 1 : 0;
    // The pieces there would be after this cut: those already handled, the new ones, and those
    // still waiting, counted as uncut.
    const std::size_t after = cut_.size() + pieces + (pieces_.size() - i - 1);
    // With no piece left the call is fully hidden here, and with one it only shrinks, so neither
    // adds a call and the limits do not apply.
    const bool worth = pieces <= 1 || (static_cast<long long>(in.w) * in.h >= kWorthSplitting &&
                                       after <= kMaxPieces);
    if (!worth) {
      cut_.push_back(p);
      continue;
    }
    for (const SDL_Rect& r : left) {
      if (r.w > 0 && r.h > 0) cut_.push_back(r);
    }
  }
  pieces_.swap(cut_);
}

// Works in two passes: the first collects the calls that reach the area and what they cover, the
// second draws each one minus the covers that come after it. The working lists are members, so two
// such draws on the same object must not overlap in time.
void DrawOps::Draw(SDL_Renderer* renderer, const SDL_Rect& area, std::size_t from) const {
  reaching_.clear();
  covers_.clear();
  coverAt_.clear();
  for (std::size_t i = from; i < ops_.size(); ++i) {
    if (SDL_HasIntersection(&ops_[i].bounds, &area) != SDL_TRUE) continue;
    // Only the calls that cover something are looked at again, so a frame of
    // many see-through pieces costs no more than before.
    if (const SDL_Rect cover = Intersection(ops_[i].opaque, area); cover.w > 0 && cover.h > 0) {
      covers_.push_back(cover);
      // Taken before the push below, so it is the position this very call gets in reaching_.
      coverAt_.push_back(reaching_.size());
    }
    reaching_.push_back(i);
  }
  SDL_Rect current{0, 0, -1, -1};
  std::size_t firstLater = 0;  // the first cover drawn after call k
  for (std::size_t k = 0; k < reaching_.size(); ++k) {
    const DrawOp& op = ops_[reaching_[k]];
    // Positions in coverAt_ only rise, so this index never moves back. With covers at 0 and 2,
    // call 0 skips its own cover and starts at the second, and call 2 finds none left and is drawn
    // without any cutting.
    while (firstLater < coverAt_.size() && coverAt_[firstLater] <= k)
      ++firstLater;
    if (firstLater == covers_.size()) {
      Make(renderer, op, &area, current);
      continue;
    }
    pieces_.assign(1, Intersection(op.bounds, area));
    for (std::size_t later = firstLater; later < covers_.size() && !pieces_.empty(); ++later) {
      const SDL_Rect& cover = covers_[later];
      if (op.clipSafe) {
        Uncover(cover);
      } else if (Contains(cover, pieces_.front())) {
        pieces_.clear();
      }
    }
    if (!op.clipSafe) {
      if (!pieces_.empty()) Make(renderer, op, &area, current);
      continue;
    }
    for (const SDL_Rect& piece : pieces_)
      Make(renderer, op, &piece, current);
  }
  // Leaves the renderer unclipped for whatever is drawn next.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace fenomen
