#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/InputField.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

namespace fenomen {

namespace {

constexpr float kPi = 3.14159265358979f;
// Picture ids of the shared white discs, beyond any the texture cache gives.
constexpr std::uint64_t kDiscPictures = std::uint64_t{1} << 63;
// Text field insets and caret, in canvas units.
constexpr float kFieldPadding = 20;
constexpr float kCaretWidth = 4;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A greyed button keeps its shape but reads as switched off.
Color Effective(Color c, bool greyed) {
  if (!greyed) return c;
  return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.6f};
}

SDL_Color ToSdl(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

SDL_Rect Snap(const SDL_FRect& r) {
  const int x0 = static_cast<int>(std::lround(r.x));
  const int y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.w));
  const int y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// The part of a box a picture of w x h takes, keeping its aspect if asked.
SDL_FRect Fit(const SDL_FRect& box, int w, int h, bool keepAspect) {
  if (!keepAspect || w <= 0 || h <= 0) return box;
  const float k = std::min(box.w / static_cast<float>(w), box.h / static_cast<float>(h));
  const float fw = static_cast<float>(w) * k;
  const float fh = static_cast<float>(h) * k;
  return {box.x + (box.w - fw) / 2, box.y + (box.h - fh) / 2, fw, fh};
}

// A w x h picture in the middle of a box, on whole pixels.
SDL_FRect Centred(const SDL_FRect& box, int w, int h) {
  return {std::round(box.x + (box.w - static_cast<float>(w)) / 2),
          std::round(box.y + (box.h - static_cast<float>(h)) / 2), static_cast<float>(w),
          static_cast<float>(h)};
}

// A turn in steps that move the piece's furthest corner by a whole pixel:
// as with places snapped to pixels, a slow sway then changes the picture
// only when it shows, and a piece turned by less than a step is copied
// straight (a hair of a degree on a body swaying is no turn a player sees).
float SnapTurn(float angle, const SDL_FRect& dst, SDL_FPoint pivot) {
  if (angle == 0 || !std::isfinite(angle)) return 0;
  const float dx = std::max(pivot.x, dst.w - pivot.x);
  const float dy = std::max(pivot.y, dst.h - pivot.y);
  const float reach = std::sqrt(dx * dx + dy * dy);
  if (!(reach > 1)) return angle;
  const float step = 180 / (3.14159265358979f * reach);
  return std::round(angle / step) * step;
}

// How far from its centre an item's pixels may reach across and down: its
// half size, or half its diagonal when turned.
Vec2 HalfReach(const DrawItem& item, float w, float h) {
  if (item.rotation == 0) return {w / 2, h / 2};
  const float r = std::hypot(w, h) / 2;
  return {r, r};
}

// A rounded shape's corner radius in pixels, as its exact picture is made.
int CornerRadius(const Image& image, const DrawItem& item, float scale) {
  const float unit = std::min(std::abs(item.scale.x), std::abs(item.scale.y)) * scale;
  return static_cast<int>(std::lround(image.cornerRadius * unit));
}

// An opaque fill is a plain copy: several times faster than blending on the
// software renderer, and the same picture.
SDL_BlendMode FillBlend(SDL_Color colour) {
  return colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// The part of an opaque shape made at `r` that has no soft edge: a rounded
// rectangle's wider band between its corners, an ellipse's inner box. A
// pixel of margin stays clear of the anti-aliasing.
SDL_Rect OpaqueCore(SpriteKind kind, const SDL_Rect& r, int radius) {
  if (kind == SpriteKind::Circle) {
    const int mx = static_cast<int>(std::ceil(static_cast<float>(r.w) * 0.2f)) + 1;
    const int my = static_cast<int>(std::ceil(static_cast<float>(r.h) * 0.2f)) + 1;
    return {r.x + mx, r.y + my, r.w - 2 * mx, r.h - 2 * my};
  }
  const int inset = std::clamp(radius, 0, std::min(r.w, r.h) / 2) + 1;
  const SDL_Rect across{r.x, r.y + inset, r.w, r.h - 2 * inset};
  const SDL_Rect down{r.x + inset, r.y, r.w - 2 * inset, r.h};
  return across.w * across.h >= down.w * down.h ? across : down;
}

SDL_Rect Whole(const CachedTexture& t) {
  return {0, 0, t.width, t.height};
}

// Appends the raw bytes of a value to a texture key.
template <typename T>
void Append(std::string& key, const T& value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  key.append(bytes, sizeof value);
}

void AppendColour(std::string& key, SDL_Color c) {
  const char bytes[4] = {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b),
                         static_cast<char>(c.a)};
  key.append(bytes, 4);
}

SDL_Vertex Vertex(float x, float y, SDL_Color c, const SDL_FRect& uvRect) {
  SDL_Vertex v;
  v.position = {x, y};
  v.color = c;
  v.tex_coord = {uvRect.w > 0 ? (x - uvRect.x) / uvRect.w : 0,
                 uvRect.h > 0 ? (y - uvRect.y) / uvRect.h : 0};
  return v;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetsDir, Log& log)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      log_(log),
      fonts_(log),
      emoji_(fonts_, log),
      raster_(fonts_, emoji_),
      textures_(renderer),
      shapes_(renderer),
      svg_(textures_, assetsDir_, log),
      backdrop_(renderer) {
  SDL_RendererInfo info;
  exact_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The software renderer turns a picture pixel by pixel at every copy; a
  // GPU turns it for nothing.
  turnedCopies_ = exact_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  partial_ = exact_;
  // The software renderer draws into the window's own pixels.
  SDL_Window* window = exact_ ? SDL_RenderGetWindow(renderer) : nullptr;
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface != nullptr) backdrop_.SetFormat(surface->format->format);
}

SdlRenderer::~SdlRenderer() = default;

Letterbox SdlRenderer::CurrentLetterbox() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox(w, h);
}

void SdlRenderer::Draw(Engine& engine) {
  emoji_.Trim();  // between frames: no emoji picture is held now
  const Letterbox box = CurrentLetterbox();
  list_.Build(engine);
  const bool onScreen = !dirty_ && drawnOnce_ && box == lastBox_;
  // Nothing the drawing reads changed: not even the calls need working out.
  if (onScreen && list_.Signature() == lastListSignature_) {
    ++skipped_;
    return;
  }
  lastListSignature_ = list_.Signature();
  Layout(box);
  // Things moved, but not by a whole pixel.
  if (onScreen && next_.Signature() == drawnOps_.Signature()) {
    ++skipped_;
    return;
  }
  if (onScreen) {
    diff_.Compare(drawnOps_, next_);
    // Every change is under something opaque: the screen already shows the
    // new picture.
    if (!diff_.WholeTarget() && diff_.Areas().empty()) {
      backdrop_.Follow(diff_.SamePrefix(), next_);
      std::swap(next_, drawnOps_);
      ++skipped_;
      return;
    }
    backdrop_.Follow(diff_.SamePrefix(), next_);
  } else {
    diff_.Everything();
    backdrop_.Drop();
  }
  const bool partial = partial_ && !diff_.WholeTarget();
  if (partial) {
    const std::size_t under = backdrop_.Calls();
    for (const SDL_Rect& area : diff_.Areas()) {
      if (under > 0) backdrop_.CopyTo(area);
      next_.Draw(renderer_, area, under);
    }
    ++partialFrames_;
  } else {
    next_.Draw(renderer_);
  }
  if (present_) Present(partial);
  textures_.EndFrame();
  std::swap(next_, drawnOps_);
  dirty_ = false;
  drawnOnce_ = true;
  lastBox_ = box;
  ++drawn_;
}

void SdlRenderer::Present(bool partial) {
  // The software renderer draws straight into the window's pixels: only
  // what was drawn again needs sending to the display.
  SDL_Window* window = partial ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (window == nullptr) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  const std::vector<SDL_Rect>& areas = diff_.Areas();
  SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size()));
}

void SdlRenderer::Layout(const Letterbox& box) {
  next_.Reset(box.PixelWidth(), box.PixelHeight());
  textures_.SetScreen(box.PixelWidth(), box.PixelHeight());
  canvasClip_ = Snap({box.Left(), box.Top(), box.Width(), box.Height()});
  Clear(box);
  ResetClip();
  ++laidOut_;
  std::swap(sizes_, lastSizes_);
  sizes_.assign(list_.Items().size(), {});
  FindHidden(box);
  for (item_ = 0; item_ < list_.Items().size(); ++item_) {
    if (!hidden_[item_]) DrawWidget(list_.Items()[item_], box);
  }
}

bool SdlRenderer::SurelyOpaque(std::size_t i, const Letterbox& letterbox, SDL_Rect* core) const {
  const DrawItem& item = list_.Items()[i];
  if (item.kind != DrawKind::Image || item.rotation != 0 || item.scale.x < 0 || item.scale.y < 0) {
    return false;
  }
  const auto& image = static_cast<const Image&>(*item.widget);
  const SpriteKind kind = image.Kind();
  if (kind != SpriteKind::Rect && kind != SpriteKind::Rounded && kind != SpriteKind::Circle)
    return false;
  if (ToSdl(Effective(image.color, item.greyed)).a != 255) return false;
  if (image.fillMethod != "none" && image.fillAmount < 1) return false;
  const float s = letterbox.Scale();
  const float w = item.size.x * item.scale.x * s;
  const float h = item.size.y * item.scale.y * s;
  const Vec2 centre = letterbox.ToPixels(item.position);
  const SDL_Rect r = Snap({centre.x - w / 2, centre.y - h / 2, w, h});
  if (r.w <= 0 || r.h <= 0) return false;
  // A shape changing size may be a stretched copy of another size, whose
  // edges are not its own: only a shape drawn at this size last frame too.
  if (kind != SpriteKind::Rect) {
    const DrawnSize* last = LastSize(i, item);
    if (last == nullptr || last->w != r.w || last->h != r.h) return false;
  }
  const int radius = kind == SpriteKind::Rounded ? CornerRadius(image, item, s) : 0;
  const SDL_Rect opaque = kind == SpriteKind::Rect ? r : OpaqueCore(kind, r, radius);
  return SDL_IntersectRect(&opaque, &canvasClip_, core) == SDL_TRUE;
}

void SdlRenderer::FindHidden(const Letterbox& letterbox) {
  const std::vector<DrawItem>& items = list_.Items();
  hidden_.assign(items.size(), false);
  if (!exact_ || !skipHidden_) return;
  // The largest opaque shapes drawn after the item being looked at.
  constexpr std::size_t kMaxCovers = 8;
  covers_.clear();
  const float s = letterbox.Scale();
  // The first item may be the background the frame's first calls rely on.
  for (std::size_t i = items.size(); i-- > 1;) {
    const DrawItem& item = items[i];
    if (item.kind == DrawKind::Image && !covers_.empty()) {
      // Every pixel it may reach, turned about its centre, with a margin for
      // snapping and smoothing.
      constexpr float kMargin = 3;
      const float w = std::abs(item.size.x * item.scale.x) * s;
      const float h = std::abs(item.size.y * item.scale.y) * s;
      const Vec2 reach = HalfReach(item, w, h);
      const float rx = reach.x + kMargin;
      const float ry = reach.y + kMargin;
      const Vec2 c = letterbox.ToPixels(item.position);
      for (const SDL_Rect& cover : covers_) {
        if (c.x - rx >= static_cast<float>(cover.x) && c.y - ry >= static_cast<float>(cover.y) &&
            c.x + rx <= static_cast<float>(cover.x + cover.w) &&
            c.y + ry <= static_cast<float>(cover.y + cover.h)) {
          hidden_[i] = true;
          break;
        }
      }
    }
    SDL_Rect core;
    if (hidden_[i] || !SurelyOpaque(i, letterbox, &core)) continue;
    if (covers_.size() < kMaxCovers) {
      covers_.push_back(core);
      continue;
    }
    auto smallest = std::min_element(
        covers_.begin(), covers_.end(),
        [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h < b.w * b.h; });
    if (smallest->w * smallest->h < core.w * core.h) *smallest = core;
  }
}

const SdlRenderer::DrawnSize* SdlRenderer::LastSize(std::size_t i, const DrawItem& item) const {
  if (i >= lastSizes_.size() || lastSizes_[i].widget != item.widget) return nullptr;
  return &lastSizes_[i];
}

bool SdlRenderer::Resizing(const DrawItem& item, const SDL_Rect& r) {
  sizes_[item_] = {item.widget, r.w, r.h};
  const DrawnSize* last = LastSize(item_, item);
  return last != nullptr && (last->w != r.w || last->h != r.h);
}

bool SdlRenderer::Large(const SDL_Rect& r) {
  constexpr int kLargePixels = 128 * 1024;  // half a megabyte a picture
  return r.w * r.h > kLargePixels;
}

bool SdlRenderer::SizeCameBack(std::uint64_t look, const SDL_Rect& r) {
  // A pulse comes back within a couple of seconds; a panel popping up again
  // a level later is not a pulse.
  constexpr int kComeBackFrames = 120;
  constexpr std::size_t kMaxSeen = 4096;
  if (seenSizes_.size() >= kMaxSeen) seenSizes_.clear();
  const std::uint64_t size = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32) |
                             static_cast<std::uint32_t>(r.h);
  // Counted in frames laid out, not drawn: a renderer drawing only changes
  // and one drawing every frame then choose alike.
  auto [it, fresh] = seenSizes_.try_emplace(look ^ (size * 0x9E3779B97F4A7C15ull), laidOut_);
  const bool back = !fresh && laidOut_ - it->second <= kComeBackFrames;
  it->second = laidOut_;
  return back;
}

const CachedTexture* SdlRenderer::Reference(std::uint64_t look) {
  const auto it = references_.find(look);
  if (it == references_.end()) return nullptr;
  const CachedTexture* t = textures_.Find(it->second);
  return t != nullptr && t->texture != nullptr ? t : nullptr;
}

std::string& SdlRenderer::Key(char kind) {
  key_.clear();
  key_.push_back(kind);
  return key_;
}

void SdlRenderer::Clear(const Letterbox& box) {
  next_.ResetClip();
  // Most scenes start with an opaque background over the whole canvas; then
  // only the bars need clearing, which saves filling the screen twice.
  bool covered = false;
  if (!list_.Items().empty() && list_.Items().front().kind == DrawKind::Image) {
    const DrawItem& first = list_.Items().front();
    const auto& image = static_cast<const Image&>(*first.widget);
    const float s = box.Scale();
    const Vec2 c = box.ToPixels(first.position);
    const float hw = std::abs(first.size.x * first.scale.x) * s / 2;
    const float hh = std::abs(first.size.y * first.scale.y) * s / 2;
    const SDL_Rect r = Snap({c.x - hw, c.y - hh, 2 * hw, 2 * hh});
    covered = image.Kind() == SpriteKind::Rect && image.color.a >= 1 && !first.greyed &&
              first.rotation == 0 && (image.fillMethod == "none" || image.fillAmount >= 1) &&
              r.x <= canvasClip_.x && r.y <= canvasClip_.y &&
              r.x + r.w >= canvasClip_.x + canvasClip_.w &&
              r.y + r.h >= canvasClip_.y + canvasClip_.h;
  }
  if (!covered) {
    next_.Clear(kBarColour);
    return;
  }
  const int w = box.PixelWidth();
  const int h = box.PixelHeight();
  const SDL_Rect bars[4] = {
      {0, 0, canvasClip_.x, h},
      {canvasClip_.x + canvasClip_.w, 0, w - canvasClip_.x - canvasClip_.w, h},
      {0, 0, w, canvasClip_.y},
      {0, canvasClip_.y + canvasClip_.h, w, h - canvasClip_.y - canvasClip_.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) next_.Fill(bar, kBarColour);
  }
}

void SdlRenderer::ResetClip() {
  next_.SetClip(canvasClip_);
}

void SdlRenderer::DrawWidget(const DrawItem& item, const Letterbox& letterbox) {
  const float s = letterbox.Scale();
  const float w = std::abs(item.size.x * item.scale.x) * s;
  const float h = std::abs(item.size.y * item.scale.y) * s;
  if (!(w > 0) || !(h > 0)) return;
  const Vec2 centre = letterbox.ToPixels(item.position);
  Box box{{centre.x - w / 2, centre.y - h / 2, w, h},
          -item.rotation,
          item.scale.x < 0,
          item.scale.y < 0};
  // Skip what lies wholly off the canvas (allowing for any rotation).
  const Vec2 reach = HalfReach(item, w, h);
  if (centre.x + reach.x < static_cast<float>(canvasClip_.x) ||
      centre.x - reach.x > static_cast<float>(canvasClip_.x + canvasClip_.w) ||
      centre.y + reach.y < static_cast<float>(canvasClip_.y) ||
      centre.y - reach.y > static_cast<float>(canvasClip_.y + canvasClip_.h)) {
    // Text may overflow its box, so it is not culled by the box alone.
    if (item.kind != DrawKind::Text) return;
  }
  switch (item.kind) {
    case DrawKind::Image:
      DrawImage(static_cast<const Image&>(*item.widget), item, box, s);
      break;
    case DrawKind::Text:
      DrawText(static_cast<const Text&>(*item.widget), item, box, s);
      break;
    case DrawKind::Field:
      DrawField(static_cast<const InputField&>(*item.widget), item, box, s);
      break;
  }
}

// --- images -------------------------------------------------------------------

const CachedTexture* SdlRenderer::Picture(const Image& image) {
  const SpriteKind kind = image.Kind();
  const std::string_view source = image.Source();
  std::string& key = Key(kind == SpriteKind::Emoji ? 'e' : 'p');
  key.append(source);
  if (const CachedTexture* cached = textures_.Find(key)) return cached;
  if (kind == SpriteKind::Emoji) return textures_.Insert(key, emoji_.Surface(source));
  const std::filesystem::path file = assetsDir_ / source;
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (surface == nullptr) {
    log_.Warning("{}: cannot load image {}: {}", image.GetObject().Path(), file.string(),
                 IMG_GetError());
  }
  const CachedTexture* made = textures_.Insert(key, surface);
  SDL_FreeSurface(surface);
  return made;
}

bool SdlRenderer::ClipToFill(const SDL_FRect& rect, const Image& image) {
  const float fill = image.fillAmount;
  SDL_FRect part = rect;
  if (image.fillMethod == "horizontal") {
    part.w = rect.w * fill;
    if (image.fillOrigin == 1) part.x = rect.x + rect.w - part.w;
  } else {
    part.h = rect.h * fill;
    if (image.fillOrigin != 1) part.y = rect.y + rect.h - part.h;  // from the bottom
  }
  const SDL_Rect snapped = Snap(part);
  SDL_Rect clip;
  if (!SDL_IntersectRect(&snapped, &canvasClip_, &clip)) return false;
  next_.SetClip(clip);
  return true;
}

void SdlRenderer::DrawImage(const Image& image, const DrawItem& item, const Box& box, float scale) {
  const SDL_Color colour = ToSdl(Effective(image.color, item.greyed));
  if (colour.a == 0) return;
  const bool partial = image.fillMethod != "none" && image.fillAmount < 1;
  if (partial && !(image.fillAmount > 0)) return;
  const bool radial = partial && image.fillMethod == "radial";
  const SpriteKind kind = image.Kind();
  if (kind == SpriteKind::Svg) {
    // Made at the size it is drawn, tint included, and copied 1:1.
    const CachedTexture* picture =
        svg_.Picture(image.Source(), static_cast<int>(std::lround(box.rect.w)),
                     static_cast<int>(std::lround(box.rect.h)), colour);
    if (picture == nullptr || picture->texture == nullptr) return;
    // A picture capped below its box's size is scaled up to fill it.
    const bool madeToSize = picture->width >= static_cast<int>(box.rect.w) ||
                            picture->height >= static_cast<int>(box.rect.h);
    const SDL_FRect dst = !image.preserveAspect ? box.rect
                          : madeToSize          ? Centred(box.rect, picture->width, picture->height)
                                       : Fit(box.rect, picture->width, picture->height, true);
    const SDL_Color untinted{255, 255, 255, colour.a};
    if (radial) {
      FillRadial(dst, false, image.fillAmount, image.fillOrigin, untinted, picture);
      return;
    }
    if (partial && !ClipToFill(dst, image)) return;
    // Every size of the picture shows the same part: a sway that crosses a
    // pixel is a move, not a new look.
    std::string& key = Key('v');
    key.append(image.Source());
    AppendColour(key, colour);
    CopyTexture(*picture, dst, box, untinted, std::hash<std::string_view>{}(key));
    if (partial) ResetClip();
    return;
  }
  const bool picture = kind == SpriteKind::Emoji || kind == SpriteKind::Png;
  if (exact_ && !radial && DrawExact(image, item, box, colour, scale, partial)) return;
  if (exact_ && radial && !picture &&
      DrawRadialExact(box.rect, kind == SpriteKind::Circle, image.fillAmount, image.fillOrigin,
                      colour)) {
    return;
  }

  if (picture) {
    const CachedTexture* native = Picture(image);
    if (native == nullptr || native->texture == nullptr) return;
    const SDL_FRect dst = Fit(box.rect, native->width, native->height, image.preserveAspect);
    if (radial) {
      FillRadial(dst, false, image.fillAmount, image.fillOrigin, colour, native);
      return;
    }
    if (partial && !ClipToFill(dst, image)) return;
    CopyTexture(*native, dst, box, colour);
    if (partial) ResetClip();
    return;
  }

  if (radial) {
    FillRadial(box.rect, kind == SpriteKind::Circle, image.fillAmount, image.fillOrigin, colour,
               nullptr);
    return;
  }
  if (partial && !ClipToFill(box.rect, image)) return;
  FillShape(image, box, colour, scale, item);
  if (partial) ResetClip();
}

SDL_Surface* SdlRenderer::PictureSurface(const Image& image, bool* owned) {
  *owned = false;
  const std::string source(image.Source());
  if (image.Kind() == SpriteKind::Emoji) return emoji_.Surface(source);
  SDL_Surface* loaded = IMG_Load((assetsDir_ / source).c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  *owned = argb != nullptr;
  return argb;
}

void SdlRenderer::FillSolid(const SDL_Rect& rect, SDL_Color colour) {
  // SDL fills a small opaque rectangle slowly, but copies an opaque texture
  // fast: small ones are copied from a tile of the colour.
  constexpr int kTile = 128;
  if (colour.a != 255 || rect.w * rect.h > kTile * kTile * 2) {
    next_.Fill(rect, colour);
    return;
  }
  std::string& key = Key('t');
  AppendColour(key, colour);
  const CachedTexture* tile = textures_.Find(key);
  if (tile == nullptr) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTile, kTile, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s != nullptr)
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, 255));
    tile = textures_.Insert(key, s);
    SDL_FreeSurface(s);
    if (tile->texture != nullptr) SDL_SetTextureBlendMode(tile->texture, SDL_BLENDMODE_NONE);
  }
  if (tile->texture == nullptr) return;
  for (int y = rect.y; y < rect.y + rect.h; y += kTile) {
    for (int x = rect.x; x < rect.x + rect.w; x += kTile) {
      const SDL_Rect part{x, y, std::min(kTile, rect.x + rect.w - x),
                          std::min(kTile, rect.y + rect.h - y)};
      const SDL_Rect src{0, 0, part.w, part.h};
      next_.Copy(tile->texture, tile->id, src, part, {255, 255, 255, 255});
      next_.MarkOpaque(part);
    }
  }
}

bool SdlRenderer::DrawExact(const Image& image, const DrawItem& item, const Box& box,
                            SDL_Color colour, float scale, bool partial) {
  if (box.angle != 0 || box.flipX || box.flipY) return false;
  const SpriteKind kind = image.Kind();
  const bool picture = kind == SpriteKind::Emoji || kind == SpriteKind::Png;
  const bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
  if (picture && !plain) return false;  // a tinted picture: SDL tints it
  if (kind == SpriteKind::Rect && colour.a != 255) return false;

  SDL_Rect r = Snap(box.rect);
  // The picture's own size (for its aspect); an emoji's is known without
  // keeping a full-size texture of it.
  int w = 0;
  int h = 0;
  if (kind == SpriteKind::Emoji) {
    const EmojiSprites::Size e = emoji_.SizeOf(image.Source());
    w = e.w;
    h = e.h;
  } else if (kind == SpriteKind::Png) {
    if (const CachedTexture* native = Picture(image)) {
      w = native->width;
      h = native->height;
    }
  }
  // The key: what the piece shows, then the size it is made at.
  std::string& key = Key('x');
  Append(key, kind);
  if (picture) {
    if (w <= 0 || h <= 0) return true;  // nothing to show
    r = Snap(Fit(box.rect, w, h, image.preserveAspect));
    key.append(image.Source());
  } else if (kind != SpriteKind::Rect) {
    AppendColour(key, colour);
  }
  const std::uint64_t look = std::hash<std::string_view>{}(key);
  const int radius = kind == SpriteKind::Rounded ? CornerRadius(image, item, scale) : 0;
  if (kind != SpriteKind::Rect) {
    Append(key, r.w);
    Append(key, r.h);
    Append(key, radius);
  }
  if (r.w <= 0 || r.h <= 0) return true;
  if (partial && !ClipToFill(box.rect, image)) return true;

  const bool resizing = Resizing(item, r);
  const CachedTexture* reference = nullptr;
  if (kind == SpriteKind::Rect) {
    FillSolid(r, colour);
  } else if (const CachedTexture* t = textures_.Find(key)) {
    if (t->texture != nullptr) CopyWhole(*t, r, {255, 255, 255, 255}, look);
  } else if (resizing && (Large(r) || !SizeCameBack(look, r)) &&
             (reference = Reference(look)) != nullptr) {
    // Growing or shrinking (a panel popping up): the last size made is
    // stretched until the size holds, rather than a picture made for every
    // frame's size. A small piece's size that soon comes back (a pulse)
    // gets its own picture.
    next_.Copy(reference->texture, reference->id, Whole(*reference), r, {255, 255, 255, 255}, look);
  } else {
    SDL_Surface* made = nullptr;
    if (kind == SpriteKind::Circle) {
      made = ShapeTextures::Ellipse(r.w, r.h, colour);
    } else if (kind == SpriteKind::Rounded) {
      made = ShapeTextures::Rounded(r.w, r.h, radius, colour);
    } else {
      bool owned = false;
      SDL_Surface* source = PictureSurface(image, &owned);
      if (source != nullptr) {
        made = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (made != nullptr) SDL_SoftStretchLinear(source, nullptr, made, nullptr);
        if (owned) SDL_FreeSurface(source);
      }
    }
    const CachedTexture* t2 = textures_.Insert(key, made);
    SDL_FreeSurface(made);
    if (t2->texture != nullptr) {
      references_[look] = key;
      // Copied 1:1 the filter does not matter; stretched as a reference it
      // keeps the edges smooth.
      SDL_SetTextureScaleMode(t2->texture, SDL_ScaleModeLinear);
      CopyWhole(*t2, r, {255, 255, 255, 255}, look);
    }
  }
  if (partial) ResetClip();
  return true;
}

void SdlRenderer::FillShape(const Image& image, const Box& box, SDL_Color colour, float scale,
                            const DrawItem& item) {
  switch (image.Kind()) {
    case SpriteKind::Rounded: {
      const float unit = std::min(std::abs(item.scale.x), std::abs(item.scale.y)) * scale;
      FillRounded(box.rect, image.cornerRadius * unit, colour);
      break;
    }
    case SpriteKind::Circle:
      FillCircle(box.rect, colour);
      break;
    default:
      FillRect(box, colour);
      break;
  }
}

void SdlRenderer::FillRect(const Box& box, SDL_Color colour) {
  if (box.angle == 0) {
    next_.Fill(Snap(box.rect), colour);
    return;
  }
  const float cx = box.rect.x + box.rect.w / 2;
  const float cy = box.rect.y + box.rect.h / 2;
  const float a = box.angle * kPi / 180;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float hw = box.rect.w / 2;
  const float hh = box.rect.h / 2;
  const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0] * c - corners[i][1] * s;
    const float y = corners[i][0] * s + corners[i][1] * c;
    v[i] = Vertex(cx + x, cy + y, colour, {});
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  next_.Geometry(nullptr, 0, v, 4, indices, 6, FillBlend(colour));
}

void SdlRenderer::FillRounded(const SDL_FRect& rect, float radius, SDL_Color colour) {
  const SDL_Rect r = Snap(rect);
  const int ri = static_cast<int>(std::lround(std::min({radius, rect.w / 2, rect.h / 2})));
  int size = 0;
  SDL_Texture* disc = ri >= 1 ? shapes_.Disc(static_cast<float>(2 * ri), &size) : nullptr;
  if (disc == nullptr) {
    next_.Fill(r, colour);
    return;
  }
  // Nine pieces that never overlap, so a translucent colour stays even.
  const SDL_Rect fills[3] = {{r.x + ri, r.y, r.w - 2 * ri, r.h},
                             {r.x, r.y + ri, ri, r.h - 2 * ri},
                             {r.x + r.w - ri, r.y + ri, ri, r.h - 2 * ri}};
  for (const SDL_Rect& f : fills) {
    if (f.w > 0 && f.h > 0) next_.Fill(f, colour);
  }
  const int half = size / 2;
  const SDL_Rect src[4] = {
      {0, 0, half, half}, {half, 0, half, half}, {0, half, half, half}, {half, half, half, half}};
  const SDL_Rect dst[4] = {{r.x, r.y, ri, ri},
                           {r.x + r.w - ri, r.y, ri, ri},
                           {r.x, r.y + r.h - ri, ri, ri},
                           {r.x + r.w - ri, r.y + r.h - ri, ri, ri}};
  for (int i = 0; i < 4; ++i)
    next_.Copy(disc, kDiscPictures | static_cast<std::uint64_t>(size), src[i], dst[i], colour);
}

void SdlRenderer::FillCircle(const SDL_FRect& rect, SDL_Color colour) {
  int size = 0;
  SDL_Texture* disc = shapes_.Disc(std::max(rect.w, rect.h), &size);
  if (disc == nullptr) return;
  next_.Copy(disc, kDiscPictures | static_cast<std::uint64_t>(size), {0, 0, size, size}, Snap(rect),
             colour);
}

void SdlRenderer::CopyTexture(const CachedTexture& texture, const SDL_FRect& dst, const Box& box,
                              SDL_Color colour, std::uint64_t look) {
  const int flip = (box.flipX ? SDL_FLIP_HORIZONTAL : 0) | (box.flipY ? SDL_FLIP_VERTICAL : 0);
  const SDL_Rect snapped = Snap(dst);
  // Turned about the object's centre (which need not be the picture's), on
  // whole pixels too: a sway of a fraction of a pixel changes nothing.
  const SDL_FRect place{static_cast<float>(snapped.x), static_cast<float>(snapped.y),
                        static_cast<float>(snapped.w), static_cast<float>(snapped.h)};
  const SDL_FPoint pivot{std::round(box.rect.x + box.rect.w / 2) - place.x,
                         std::round(box.rect.y + box.rect.h / 2) - place.y};
  const float angle = SnapTurn(box.angle, place, pivot);
  if (angle == 0 && flip == 0) {
    CopyWhole(texture, snapped, colour, look);
    return;
  }
  // Turning about the object's centre is turning the picture about its own
  // centre and moving it: moved by whole pixels, one turned picture serves
  // every place that centre takes as the piece sways.
  const SDL_FPoint centre{place.w / 2, place.h / 2};
  const float c = std::cos(angle * kPi / 180);
  const float s = std::sin(angle * kPi / 180);
  const float dx = pivot.x - centre.x;
  const float dy = pivot.y - centre.y;
  const SDL_FRect at{place.x + std::round(dx - (dx * c - dy * s)),
                     place.y + std::round(dy - (dx * s + dy * c)), place.w, place.h};
  if (turnedCopies_) {
    if (const CachedTexture* turned = TurnedPicture(texture, at, angle, flip)) {
      if (CopyWhole(*turned, TurnedReach(at, angle, centre), colour,
                    look != 0 ? look : texture.id)) {
        next_.MarkPiece(at, angle, centre);
      }
      return;
    }
  }
  next_.CopyEx(texture.texture, texture.id, at, angle, centre, flip, colour, look);
}

bool SdlRenderer::CopyWhole(const CachedTexture& texture, const SDL_Rect& dst, SDL_Color tint,
                            std::uint64_t look) {
  if (dst.w != texture.width || dst.h != texture.height) {
    next_.Copy(texture.texture, texture.id, Whole(texture), dst, tint, look);
    return true;
  }
  // Copied 1:1, only where it has pixels: a part's picture often has clear
  // margins, and every pixel copied is a pixel blended.
  const SDL_Rect& content = texture.extent.content;
  if (content.w <= 0 || content.h <= 0) return false;
  next_.Copy(texture.texture, texture.id, content,
             {dst.x + content.x, dst.y + content.y, content.w, content.h}, tint, look);
  // Its moves are told by the whole picture's box: what has pixels may be
  // cut differently at the next size or turn.
  if (content.w != dst.w || content.h != dst.h) {
    const SDL_FRect whole{static_cast<float>(dst.x), static_cast<float>(dst.y),
                          static_cast<float>(dst.w), static_cast<float>(dst.h)};
    next_.MarkPiece(whole, 0, {whole.w / 2, whole.h / 2});
  }
  const SDL_Rect& core = texture.extent.core;
  if (tint.a == 255 && core.w > 0 && core.h > 0)
    next_.MarkOpaque({dst.x + core.x, dst.y + core.y, core.w, core.h});
  return true;
}

const CachedTexture* SdlRenderer::TurnedPicture(const CachedTexture& texture,
                                                const SDL_FRect& place, float angle, int flip) {
  const SDL_FPoint pivot{place.w / 2, place.h / 2};
  std::string& key = Key('u');
  Append(key, texture.id);
  Append(key, std::bit_cast<std::uint32_t>(angle));
  Append(key, std::bit_cast<std::uint32_t>(place.w));
  Append(key, std::bit_cast<std::uint32_t>(place.h));
  Append(key, flip);
  if (const CachedTexture* cached = textures_.Find(key))
    return cached->texture != nullptr ? cached : nullptr;
  const SDL_Rect reach = TurnedReach(place, angle, pivot);
  SDL_Texture* turned = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, reach.w, reach.h);
  SDL_Texture* const screen = SDL_GetRenderTarget(renderer_);
  if (turned == nullptr || SDL_SetRenderTarget(renderer_, turned) != 0) {
    if (turned != nullptr) SDL_DestroyTexture(turned);
    textures_.Adopt(key, nullptr, 0, 0);  // turned on every call instead
    return nullptr;
  }
  // The turned pixels as they are, alpha and all, on a clear picture: copied
  // over the scene later, they blend just as a turned copy would.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture.texture, &blend);
  SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.texture, 255);
  const SDL_FRect local{place.x - static_cast<float>(reach.x),
                        place.y - static_cast<float>(reach.y), place.w, place.h};
  SDL_RenderCopyExF(renderer_, texture.texture, nullptr, &local, angle, &pivot,
                    static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureBlendMode(texture.texture, blend);
  // Where the turned picture shows and covers, read back from its pixels.
  PictureExtent extent = PictureExtent::Whole(reach.w, reach.h);
  if (SDL_Surface* pixels =
          SDL_CreateRGBSurfaceWithFormat(0, reach.w, reach.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                             pixels->pitch) == 0) {
      extent = PictureExtent::Of(pixels);
    }
    SDL_FreeSurface(pixels);
  }
  SDL_SetRenderTarget(renderer_, screen);
  return textures_.Adopt(key, turned, reach.w, reach.h, &extent);
}

void SdlRenderer::FillRadial(const SDL_FRect& rect, bool ellipse, float fill, int origin,
                             SDL_Color colour, const CachedTexture* texture) {
  RadialFan(rect, ellipse, fill, origin, colour, fanVertices_, fanIndices_);
  if (texture != nullptr) {
    next_.Geometry(texture->texture, texture->id, fanVertices_.data(),
                   static_cast<int>(fanVertices_.size()), fanIndices_.data(),
                   static_cast<int>(fanIndices_.size()), SDL_BLENDMODE_NONE);
  } else {
    next_.Geometry(nullptr, 0, fanVertices_.data(), static_cast<int>(fanVertices_.size()),
                   fanIndices_.data(), static_cast<int>(fanIndices_.size()), FillBlend(colour));
  }
}

bool SdlRenderer::DrawRadialExact(const SDL_FRect& rect, bool ellipse, float fill, int origin,
                                  SDL_Color colour) {
  // The triangles' corners are cut to whole pixels toward zero: shifting
  // them by whole pixels keeps every pixel only where nothing is negative.
  if (!(rect.x >= 0) || !(rect.y >= 0) || !(rect.w > 0) || !(rect.h > 0)) return false;
  const float ox = std::floor(rect.x);
  const float oy = std::floor(rect.y);
  const int w = static_cast<int>(std::ceil(rect.x + rect.w) - ox) + 1;
  const int h = static_cast<int>(std::ceil(rect.y + rect.h) - oy) + 1;
  const SDL_Rect dst{static_cast<int>(ox), static_cast<int>(oy), w, h};
  std::string& key = Key('r');
  Append(key, ellipse);
  Append(key, std::bit_cast<std::uint32_t>(rect.x - ox));
  Append(key, std::bit_cast<std::uint32_t>(rect.y - oy));
  Append(key, std::bit_cast<std::uint32_t>(rect.w));
  Append(key, std::bit_cast<std::uint32_t>(rect.h));
  Append(key, std::bit_cast<std::uint32_t>(fill));
  Append(key, origin);
  AppendColour(key, colour);
  const CachedTexture* t = textures_.Find(key);
  if (t == nullptr) {
    // The same triangles SDL would fill on the target, filled once on a
    // transparent picture by SDL's own software renderer.
    RadialFan(rect, ellipse, fill, origin, colour, fanVertices_, fanIndices_);
    for (SDL_Vertex& v : fanVertices_) {
      v.position.x -= ox;
      v.position.y -= oy;
    }
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* painter = made != nullptr ? SDL_CreateSoftwareRenderer(made) : nullptr;
    if (painter != nullptr) {
      SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(painter, nullptr, fanVertices_.data(),
                         static_cast<int>(fanVertices_.size()), fanIndices_.data(),
                         static_cast<int>(fanIndices_.size()));
      SDL_RenderFlush(painter);
      SDL_DestroyRenderer(painter);
    }
    t = textures_.Insert(key, painter != nullptr ? made : nullptr);
    SDL_FreeSurface(made);
  }
  if (t->texture != nullptr) CopyWhole(*t, dst, {255, 255, 255, 255});
  return true;
}

void SdlRenderer::RadialFan(const SDL_FRect& rect, bool ellipse, float fill, int origin,
                            SDL_Color colour, std::vector<SDL_Vertex>& v,
                            std::vector<int>& indices) {
  // Angles in degrees clockwise from straight up, as a clock hand turns.
  const float start = 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
  const float sweep = 360.0f * std::clamp(fill, 0.0f, 1.0f);
  const float hw = rect.w / 2;
  const float hh = rect.h / 2;
  std::vector<float> angles;
  constexpr float kStep = 4;
  for (float a = 0; a < sweep; a += kStep)
    angles.push_back(start + a);
  angles.push_back(start + sweep);
  if (!ellipse) {
    // The rectangle's corners, so its edges stay straight.
    const float corner = std::atan2(hw, hh) * 180 / kPi;
    for (const float base : {corner, 180 - corner, 180 + corner, 360 - corner}) {
      for (const float c : {base, base + 360}) {
        if (c > start && c < start + sweep) angles.push_back(c);
      }
    }
    std::sort(angles.begin(), angles.end());
  }
  const float cx = rect.x + hw;
  const float cy = rect.y + hh;
  v.clear();
  v.reserve(angles.size() + 1);
  v.push_back(Vertex(cx, cy, colour, rect));
  for (const float deg : angles) {
    const float a = deg * kPi / 180;
    const float dx = std::sin(a);
    const float dy = -std::cos(a);
    float x = dx * hw;
    float y = dy * hh;
    if (!ellipse) {
      const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f;
      const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f;
      const float t = std::min(tx, ty);
      x = dx * t;
      y = dy * t;
    }
    v.push_back(Vertex(cx + x, cy + y, colour, rect));
  }
  indices.clear();
  for (std::size_t i = 1; i + 1 < v.size(); ++i) {
    indices.push_back(0);
    indices.push_back(static_cast<int>(i));
    indices.push_back(static_cast<int>(i + 1));
  }
}

// --- text ---------------------------------------------------------------------

const CachedTexture* SdlRenderer::TextTexture(const std::string& key, const std::string& text,
                                              const TextStyle& style) {
  if (const CachedTexture* cached = textures_.Find(key)) return cached;
  SDL_Surface* surface = raster_.Render(text, style);
  const CachedTexture* made = textures_.Insert(key, surface);
  SDL_FreeSurface(surface);
  return made;
}

void SdlRenderer::DrawText(const Text& text, const DrawItem& item, const Box& box, float scale) {
  const std::string& shown = text.Shown();
  if (shown.empty()) return;
  const Color c = Effective(text.color, item.greyed);
  const SDL_Color colour = ToSdl(c);
  const int pixels = static_cast<int>(std::lround(text.fontSize * scale));
  if (colour.a == 0 || pixels < 1) return;

  // Rasterised at the canvas scale only: a scale tween stretches the texture
  // instead of rasterising the text again every frame.
  TextStyle style;
  style.face = text.font == "bold" ? FontFace::Bold : FontFace::Regular;
  style.pixels = pixels;
  style.wrapWidth = text.wrap ? std::max(1, static_cast<int>(item.size.x * scale)) : 0;
  // Shown text fits its box: set smaller, then cut with "…".
  style.fitWidth = static_cast<int>(item.size.x * scale);
  style.fitHeight = static_cast<int>(item.size.y * scale);
  style.align = text.align == "left"    ? TextAlign::Left
                : text.align == "right" ? TextAlign::Right
                                        : TextAlign::Center;
  // Emoji keep their own colours, so the ink is baked in; plain text is
  // rasterised white and tinted, so a colour change costs nothing (but the
  // software renderer copies untinted textures much faster).
  const bool baked = exact_ || raster_.HasEmoji(shown);
  style.color =
      baked ? SDL_Color{colour.r, colour.g, colour.b, 255} : SDL_Color{255, 255, 255, 255};
  std::string& key = Key('s');
  Append(key, style.face);
  Append(key, style.pixels);
  Append(key, style.wrapWidth);
  Append(key, style.fitWidth);
  Append(key, style.fitHeight);
  Append(key, style.align);
  AppendColour(key, style.color);
  key.append(shown);
  const CachedTexture* t = TextTexture(key, shown, style);
  if (t == nullptr || t->texture == nullptr) return;

  const float w = static_cast<float>(t->width) * std::abs(item.scale.x);
  const float h = static_cast<float>(t->height) * std::abs(item.scale.y);
  const SDL_FRect& r = box.rect;
  float x = r.x + (r.w - w) / 2;
  if (style.align == TextAlign::Left) x = r.x;
  if (style.align == TextAlign::Right) x = r.x + r.w - w;
  float y = r.y + (r.h - h) / 2;
  if (text.valign == "top") y = r.y;
  if (text.valign == "bottom") y = r.y + r.h - h;
  SDL_FRect dst{std::round(x), std::round(y), w, h};
  CopyTexture(*t, dst, box, baked ? SDL_Color{255, 255, 255, colour.a} : colour);
}

void SdlRenderer::DrawField(const InputField& field, const DrawItem& item, const Box& box,
                            float scale) {
  const bool empty = field.text.empty();
  const std::string& shown = empty ? field.placeholder : field.text;
  const SDL_Color colour = ToSdl(Effective(empty ? field.placeholderColor : field.color, false));
  const SDL_Color ink = ToSdl(field.color);
  const int pixels = static_cast<int>(std::lround(field.fontSize * scale));
  if (pixels < 1) return;
  const float sx = std::abs(item.scale.x);
  const float sy = std::abs(item.scale.y);
  const float pad = kFieldPadding * scale * sx;
  const SDL_FRect& r = box.rect;
  float textRight = r.x + pad;

  const SDL_Rect inner = Snap({r.x + pad / 2, r.y, std::max(0.0f, r.w - pad), r.h});
  SDL_Rect clip;
  const bool visible = SDL_IntersectRect(&inner, &canvasClip_, &clip) == SDL_TRUE;
  if (!shown.empty() && colour.a > 0 && visible) {
    TextStyle style;
    style.pixels = pixels;
    style.align = TextAlign::Left;
    const bool baked = exact_ || raster_.HasEmoji(shown);
    style.color =
        baked ? SDL_Color{colour.r, colour.g, colour.b, 255} : SDL_Color{255, 255, 255, 255};
    std::string& key = Key('f');
    Append(key, pixels);
    AppendColour(key, style.color);
    key.append(shown);
    const CachedTexture* t = TextTexture(key, shown, style);
    if (t != nullptr && t->texture != nullptr) {
      const float w = static_cast<float>(t->width) * sx;
      const float h = static_cast<float>(t->height) * sy;
      // A text longer than the box shows its end, where the caret is.
      float x = r.x + pad;
      if (w > r.w - 2 * pad) x = r.x + r.w - pad - w;
      const SDL_FRect dst{std::round(x), std::round(r.y + (r.h - h) / 2), w, h};
      next_.SetClip(clip);
      CopyTexture(*t, dst, {box.rect, 0, false, false},
                  baked ? SDL_Color{255, 255, 255, colour.a} : colour);
      ResetClip();
      if (!empty) textRight = dst.x + dst.w;
    }
  }
  if (field.focused && ink.a > 0) {
    const float caretH = static_cast<float>(pixels) * 1.2f * sy;
    const float caretW = std::max(2.0f, kCaretWidth * scale * sx);
    const SDL_Rect caret = Snap(
        {std::min(textRight + 1, r.x + r.w - pad / 2), r.y + (r.h - caretH) / 2, caretW, caretH});
    next_.Fill(caret, ink);
  }
}

}  // namespace fenomen
