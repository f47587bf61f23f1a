#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/FrameDrawer.h"
#include "platform/sdl/Backdrop.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/DrawOps.h"
#include "platform/sdl/EmojiSprites.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/FrameDiff.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/ShapeTextures.h"
#include "platform/sdl/SvgSprites.h"
#include "platform/sdl/TextRaster.h"
#include "platform/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fenomen {

class Behaviour;
class Image;
class InputField;
class Log;
class Text;

// Draws the engine's tree with an SDL renderer at the end of each frame: the
// canvas scaled to fit the target and letterboxed, every widget of every
// object active in hierarchy in hierarchy order. The frame's drawing calls
// are recorded first (DrawOps): a frame whose calls, in whole pixels, are the
// ones already on screen is skipped (nothing is drawn or presented), and on a
// target that keeps its pixels only the parts that changed are drawn again.
class SdlRenderer : public FrameDrawer {
 public:
  static constexpr SDL_Color kBarColour{18, 14, 24, 255};

  // `renderer` is borrowed; it outlives this.
  SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetsDir, Log& log);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Draw(Engine& engine) override;

  // The next Draw redraws even an unchanged picture (window resized or
  // exposed).
  void Invalidate() { dirty_ = true; }
  // Window renderers present what they drew; an offscreen target does not
  // need to.
  void SetPresent(bool present) { present_ = present; }
  // Shapes and pictures made at their exact size and colour and copied 1:1:
  // on by default for the software renderer, which scales and tints slowly.
  void SetExactCopies(bool on) { exact_ = on; }
  // Turned pictures made once and copied 1:1: on by default for the software
  // renderer, which turns a picture pixel by pixel at every copy.
  void SetTurnedCopies(bool on) { turnedCopies_ = on; }
  // Draws only the changed parts of a frame: on by default for the software
  // renderer, whose target keeps the last frame (a GPU's back buffer need not).
  void SetPartialRedraw(bool on) { partial_ = on; }
  // Items wholly under an opaque shape drawn later are left out: on by
  // default for the software renderer.
  void SetSkipHidden(bool on) { skipHidden_ = on; }
  // Items of the last frame left out so.
  std::size_t HiddenItems() const {
    return static_cast<std::size_t>(std::count(hidden_.begin(), hidden_.end(), true));
  }
  // The pixel format of the software renderer's target, for a picture of
  // the calls that stay the same at the bottom of the frame (`Backdrop`);
  // a window's is found by itself.
  void SetTargetFormat(std::uint32_t format) { backdrop_.SetFormat(format); }
  // How many first calls of the frame areas start from a picture of.
  std::size_t BackdropCalls() const { return backdrop_.Calls(); }

  // The letterbox of the renderer's current output size.
  Letterbox CurrentLetterbox() const;
  int DrawnFrames() const { return drawn_; }
  int SkippedFrames() const { return skipped_; }
  // Drawn frames of which only parts were drawn again.
  int PartialFrames() const { return partialFrames_; }
  // How the last drawn picture differed from the one before it.
  const FrameDiff& LastChange() const { return diff_; }
  // The drawing calls of the picture on screen.
  const DrawOps& Drawn() const { return drawnOps_; }
  const TextureCache& Textures() const { return textures_; }
  const EmojiSprites& Emoji() const { return emoji_; }
  const SvgSprites& Svg() const { return svg_; }

 private:
  struct Box {
    SDL_FRect rect;  // unrotated, in pixels
    float angle;     // SDL's: degrees clockwise
    bool flipX;
    bool flipY;
  };
  // The size a widget's exact picture was drawn at.
  struct DrawnSize {
    const Behaviour* widget = nullptr;
    int w = 0;
    int h = 0;
  };

  // Records the frame's drawing calls into next_.
  void Layout(const Letterbox& box);
  // Marks the items wholly under an opaque shape drawn after them (a level
  // under a panel): they are not laid out at all, so no picture is made or
  // kept for pieces nobody sees.
  void FindHidden(const Letterbox& box);
  // The pixels item `i` surely paints opaque, if any.
  bool SurelyOpaque(std::size_t i, const Letterbox& box, SDL_Rect* core) const;
  // Shows the frame; on the software renderer's window only the parts drawn
  // again when `partial`.
  void Present(bool partial);
  void Clear(const Letterbox& box);
  void DrawWidget(const DrawItem& item, const Letterbox& box);
  void DrawImage(const Image& image, const DrawItem& item, const Box& box, float scale);
  void DrawText(const Text& text, const DrawItem& item, const Box& box, float scale);
  void DrawField(const InputField& field, const DrawItem& item, const Box& box, float scale);

  void FillShape(const Image& image, const Box& box, SDL_Color colour, float scale,
                 const DrawItem& item);
  // The software renderer's way: shapes and pictures made at their exact
  // size and colour, then copied 1:1. False when the image needs the general
  // way (rotated, flipped, tinted picture, radial fill).
  bool DrawExact(const Image& image, const DrawItem& item, const Box& box, SDL_Color colour,
                 float scale, bool partial);
  // Item `i`'s size in the frame before, if the same widget was item `i` then.
  const DrawnSize* LastSize(std::size_t i, const DrawItem& item) const;
  // Notes the size a widget's exact picture is drawn at; true when it was
  // drawn at another size the frame before.
  bool Resizing(const DrawItem& item, const SDL_Rect& r);
  // Too large a picture to keep one for each size it passes through.
  static bool Large(const SDL_Rect& r);
  // Whether a piece of this look was drawn at this size a short while ago
  // (and notes that it now was).
  bool SizeCameBack(std::uint64_t look, const SDL_Rect& r);
  // The exact picture last made with this look, if it is still kept.
  const CachedTexture* Reference(std::uint64_t look);
  // A radial fill of a shape as a picture made once at its place and copied
  // 1:1, the same pixels as its triangles. False when it must be drawn as
  // triangles.
  bool DrawRadialExact(const SDL_FRect& rect, bool ellipse, float fill, int origin,
                       SDL_Color colour);
  void FillSolid(const SDL_Rect& rect, SDL_Color colour);
  SDL_Surface* PictureSurface(const Image& image, bool* owned);
  void FillRect(const Box& box, SDL_Color colour);
  void FillRounded(const SDL_FRect& rect, float radius, SDL_Color colour);
  void FillCircle(const SDL_FRect& rect, SDL_Color colour);
  // Copies the whole picture to `dst`: when 1:1, only its content, and its
  // opaque core is marked (with an opaque tint). False when nothing shows.
  bool CopyWhole(const CachedTexture& texture, const SDL_Rect& dst, SDL_Color tint,
                 std::uint64_t look = 0);
  // The picture turned about its centre and flipped as a copy to `place`
  // would draw it, made once and kept (it lies at TurnedReach of the same),
  // or null.
  const CachedTexture* TurnedPicture(const CachedTexture& texture, const SDL_FRect& place,
                                     float angle, int flip);
  // `look`: what the picture shows whatever its size (0: the picture itself).
  void CopyTexture(const CachedTexture& texture, const SDL_FRect& dst, const Box& box,
                   SDL_Color colour, std::uint64_t look = 0);
  void FillRadial(const SDL_FRect& rect, bool ellipse, float fill, int origin, SDL_Color colour,
                  const CachedTexture* texture);
  // The triangles of a radial fill: a fan about the centre, its edge on the
  // ellipse or the rectangle.
  static void RadialFan(const SDL_FRect& rect, bool ellipse, float fill, int origin,
                        SDL_Color colour, std::vector<SDL_Vertex>& vertices,
                        std::vector<int>& indices);
  // Restricts drawing to part of the box for horizontal and vertical fills;
  // false when nothing of it shows.
  bool ClipToFill(const SDL_FRect& rect, const Image& image);
  void ResetClip();

  const CachedTexture* Picture(const Image& image);
  const CachedTexture* TextTexture(const std::string& key, const std::string& text,
                                   const TextStyle& style);
  // The key buffer, emptied and started with `kind` (no allocation once warm).
  std::string& Key(char kind);

  SDL_Renderer* renderer_;
  std::filesystem::path assetsDir_;
  Log& log_;
  FontSet fonts_;
  EmojiSprites emoji_;
  TextRaster raster_;
  TextureCache textures_;
  ShapeTextures shapes_;
  SvgSprites svg_;
  DrawList list_;
  DrawOps next_;
  DrawOps drawnOps_;
  FrameDiff diff_;
  Backdrop backdrop_;
  SDL_Rect canvasClip_{};
  std::string key_;
  std::vector<SDL_Vertex> fanVertices_;
  std::vector<int> fanIndices_;
  // Per draw list item, this frame and the one before.
  std::vector<DrawnSize> sizes_;
  std::vector<DrawnSize> lastSizes_;
  std::vector<bool> hidden_;      // per draw list item: under an opaque shape
  std::vector<SDL_Rect> covers_;  // FindHidden's opaque shapes
  std::size_t item_ = 0;          // the draw list item being laid out
  std::unordered_map<std::uint64_t, std::string> references_;  // look -> key
  std::unordered_map<std::uint64_t, int> seenSizes_;           // look and size -> frame laid out

  bool exact_ = false;
  bool turnedCopies_ = false;
  bool partial_ = false;
  bool skipHidden_ = true;
  bool dirty_ = true;
  bool present_ = true;
  bool drawnOnce_ = false;
  std::uint64_t lastListSignature_ = 0;
  Letterbox lastBox_;
  int drawn_ = 0;
  int laidOut_ = 0;
  int skipped_ = 0;
  int partialFrames_ = 0;
};

}  // namespace fenomen
