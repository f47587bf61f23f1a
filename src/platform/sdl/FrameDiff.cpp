#include "platform/sdl/FrameDiff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/sdl/DrawOps.h"

namespace fenomen {

namespace {

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

long long Pixels(const SDL_Rect& r) {
  return static_cast<long long>(r.w) * r.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

int EdgeMove(const SDL_Rect& a, const SDL_Rect& b) {
  return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.x + a.w - b.x - b.w),
                   std::abs(a.y + a.h - b.y - b.h)});
}

bool IsCopy(DrawOpKind kind) {
  return kind == DrawOpKind::Copy || kind == DrawOpKind::CopyEx;
}

// The corners of a copy, turned or straight, in the target's pixels.
std::array<SDL_FPoint, 4> Corners(const DrawOp& op) {
  // A copy of a picture turned beforehand keeps the turned box it shows.
  if (op.kind == DrawOpKind::Copy && !(op.fdst.w > 0)) {
    const auto x0 = static_cast<float>(op.dst.x);
    const auto y0 = static_cast<float>(op.dst.y);
    const auto x1 = static_cast<float>(op.dst.x + op.dst.w);
    const auto y1 = static_cast<float>(op.dst.y + op.dst.h);
    return {{{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}}};
  }
  return TurnedCorners(op.fdst, op.angle, op.pivot);
}

// How far the furthest corner of a copy went: moved, grown or turned (a
// piece turned by a step from straight is drawn turned, then straight again).
int CornerMove(const DrawOp& a, const DrawOp& b) {
  const std::array<SDL_FPoint, 4> from = Corners(a);
  const std::array<SDL_FPoint, 4> to = Corners(b);
  float m = 0;
  for (std::size_t k = 0; k < from.size(); ++k)
    m = std::max({m, std::abs(from[k].x - to[k].x), std::abs(from[k].y - to[k].y)});
  // Turned corners land between pixels: what shows is the nearest.
  return static_cast<int>(std::lround(m));
}

// Same piece, same look: only its place, size, turn or clip may differ (a
// picture made at each size, or the part of a tile it takes, may change with
// them).
bool SameLook(const DrawOp& a, const DrawOp& b) {
  const bool sameKind = a.kind == b.kind || (IsCopy(a.kind) && IsCopy(b.kind));
  return sameKind && a.kind != DrawOpKind::Geometry && a.blend == b.blend && a.look == b.look &&
         a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b &&
         a.colour.a == b.colour.a && a.flip == b.flip;
}

}  // namespace

void FrameDiff::Everything() {
  areas_.clear();
  moves_.clear();
  whole_ = true;
  reshaped_ = true;
  samePrefix_ = 0;
}

void FrameDiff::Compare(const DrawOps& before, const DrawOps& now) {
  Everything();
  const auto& a = before.Ops();
  const auto& b = now.Ops();
  if (before.Target().w != now.Target().w || before.Target().h != now.Target().h) return;
  whole_ = false;
  if (a.size() != b.size()) {
    PiecesCameOrWent(before, now);
  } else {
    CompareEach(before, now);
  }
  // Very many scattered changes are drawn as one area, without sorting them
  // out; a few more than the areas allowed are joined where that adds least.
  if (areas_.size() <= kMaxChanges) {
    Merge();
    JoinCheapest();
  } else {
    OneArea();
  }
  TakeInWhole(now);
  if (areas_.size() > kMaxAreas) {
    JoinCheapest();
    TakeInWhole(now);
  }
  // Drawing most of the target part by part costs more than drawing it once.
  long long covered = 0;
  for (const SDL_Rect& r : areas_)
    covered += Pixels(r);
  if (covered * 2 > Pixels(now.Target())) {
    areas_.clear();
    whole_ = true;
  }
}

void FrameDiff::PiecesCameOrWent(const DrawOps& before, const DrawOps& now) {
  // The calls both frames begin and end with draw the same pixels before
  // and after whatever is between them: only the calls between them (an
  // eyelid shown for a blink, among the pieces swaying) change any.
  const auto& a = before.Ops();
  const auto& b = now.Ops();
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t first = 0;
  while (first < shorter && now.Same(first, before, first))
    ++first;
  samePrefix_ = first;
  std::size_t last = 0;
  while (last < shorter - first && now.Same(b.size() - 1 - last, before, a.size() - 1 - last)) {
    ++last;
  }
  // A piece that came or went under an opaque one both frames end with (a
  // piece left out under a panel) changes nothing that shows.
  const std::size_t endA = a.size() - last;
  const std::size_t endB = b.size() - last;
  for (std::size_t i = first; i < endA; ++i) {
    if (!before.HiddenAfter(endA - 1, a[i].bounds)) Add(a[i].bounds, {});
  }
  for (std::size_t i = first; i < endB; ++i) {
    if (!now.HiddenAfter(endB - 1, b[i].bounds)) Add({}, b[i].bounds);
  }
}

void FrameDiff::CompareEach(const DrawOps& before, const DrawOps& now) {
  const auto& a = before.Ops();
  const auto& b = now.Ops();
  reshaped_ = false;
  moves_.assign(b.size(), 0);
  samePrefix_ = b.size();
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (now.Same(i, before, i)) continue;
    samePrefix_ = std::min(samePrefix_, i);
    // Under something opaque before and after (a panel over a moving
    // scene): the change does not show.
    if (before.HiddenAfter(i, a[i].bounds) && now.HiddenAfter(i, b[i].bounds)) continue;
    Add(a[i].bounds, b[i].bounds);
    if (!SameLook(a[i], b[i])) {
      reshaped_ = true;
      continue;
    }
    const int move = IsCopy(b[i].kind) ? CornerMove(a[i], b[i]) : EdgeMove(a[i].dst, b[i].dst);
    // A changed picture of the same look moved at least a pixel somewhere.
    moves_[i] = std::max({move, EdgeMove(a[i].clip, b[i].clip), 1});
  }
  if (reshaped_) moves_.clear();
}

void FrameDiff::Add(const SDL_Rect& before, const SDL_Rect& now) {
  // A piece that moved a little: where it was and where it is, as one.
  const SDL_Rect both = Union(before, now);
  if (!Empty(before) && !Empty(now) && Pixels(both) <= Pixels(before) + Pixels(now)) {
    areas_.push_back(both);
    return;
  }
  if (!Empty(before)) areas_.push_back(before);
  if (!Empty(now)) areas_.push_back(now);
}

void FrameDiff::Merge() {
  // Areas may overlap (each is drawn from the bottom up, so an overlap is
  // only drawn twice): two become one only where that draws no more pixels.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
      for (std::size_t j = i + 1; j < areas_.size();) {
        const SDL_Rect both = Union(areas_[i], areas_[j]);
        if (Pixels(both) > Pixels(areas_[i]) + Pixels(areas_[j])) {
          ++j;
          continue;
        }
        areas_[i] = both;
        areas_[j] = areas_.back();
        areas_.pop_back();
        merged = true;
      }
    }
  }
}

void FrameDiff::JoinCheapest() {
  while (areas_.size() > kMaxAreas) {
    std::size_t bestI = 0;
    std::size_t bestJ = 1;
    long long bestCost = -1;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
      for (std::size_t j = i + 1; j < areas_.size(); ++j) {
        const long long cost =
            Pixels(Union(areas_[i], areas_[j])) - Pixels(areas_[i]) - Pixels(areas_[j]);
        if (bestCost < 0 || cost < bestCost) {
          bestCost = cost;
          bestI = i;
          bestJ = j;
        }
      }
    }
    areas_[bestI] = Union(areas_[bestI], areas_[bestJ]);
    areas_[bestJ] = areas_.back();
    areas_.pop_back();
  }
}

void FrameDiff::OneArea() {
  SDL_Rect all = areas_.front();
  for (const SDL_Rect& r : areas_)
    all = Union(all, r);
  areas_.assign(1, all);
}

void FrameDiff::TakeInWhole(const DrawOps& now) {
  for (bool grown = true; grown;) {
    grown = false;
    for (const DrawOp& op : now.Ops()) {
      if (op.clipSafe || Empty(op.bounds)) continue;
      for (SDL_Rect& area : areas_) {
        if (SDL_HasIntersection(&area, &op.bounds) == SDL_TRUE && !Contains(area, op.bounds)) {
          area = Union(area, op.bounds);
          grown = true;
        }
      }
    }
    if (grown) Merge();
  }
}

}  // namespace fenomen
