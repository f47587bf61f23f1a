#include "platform/sdl/FrameDiff.h"

#include <algorithm>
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

int EdgeMove(const SDL_FRect& a, const SDL_FRect& b) {
  const float m = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y),
                            std::abs(a.x + a.w - b.x - b.w), std::abs(a.y + a.h - b.y - b.h)});
  return static_cast<int>(std::ceil(m));
}

// Same piece, same look: only its place, size or clip may differ (a picture
// made at each size, or the part of a tile it takes, may change with them).
bool SameLook(const DrawOp& a, const DrawOp& b) {
  return a.kind == b.kind && a.kind != DrawOpKind::Geometry && a.blend == b.blend &&
         a.look == b.look && a.colour.r == b.colour.r && a.colour.g == b.colour.g &&
         a.colour.b == b.colour.b && a.colour.a == b.colour.a && a.flip == b.flip &&
         a.angle == b.angle;
}

}  // namespace

void FrameDiff::Everything() {
  areas_.clear();
  moves_.clear();
  whole_ = true;
  reshaped_ = true;
}

void FrameDiff::Compare(const DrawOps& before, const DrawOps& now) {
  Everything();
  const auto& a = before.Ops();
  const auto& b = now.Ops();
  if (a.size() != b.size() || before.Target().w != now.Target().w ||
      before.Target().h != now.Target().h) {
    return;
  }
  reshaped_ = false;
  whole_ = false;
  moves_.assign(b.size(), 0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (now.Same(i, before, i)) continue;
    // Under something opaque before and after (a panel over a moving
    // scene): the change does not show.
    if (before.HiddenAfter(i, a[i].bounds) && now.HiddenAfter(i, b[i].bounds)) continue;
    Add(a[i].bounds, b[i].bounds);
    if (!SameLook(a[i], b[i])) {
      reshaped_ = true;
      continue;
    }
    moves_[i] = std::max({EdgeMove(a[i].dst, b[i].dst), EdgeMove(a[i].clip, b[i].clip),
                          EdgeMove(a[i].fdst, b[i].fdst)});
  }
  if (reshaped_) moves_.clear();
  // Many scattered changes are drawn as one area, without sorting them out.
  if (areas_.size() <= kMaxChanges) Merge();
  if (areas_.size() > kMaxAreas) OneArea();
  TakeInWhole(now);
  if (areas_.size() > kMaxAreas) {
    OneArea();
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
