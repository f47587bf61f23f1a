#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/FrameDrawer.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/EmojiSprites.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/ShapeTextures.h"
#include "platform/sdl/SvgSprites.h"
#include "platform/sdl/TextRaster.h"
#include "platform/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fenomen {

class Image;
class InputField;
class Log;
class Text;

// Draws the engine's tree with an SDL renderer at the end of each frame: the
// canvas scaled to fit the target and letterboxed, every widget of every
// object active in hierarchy in hierarchy order. A frame whose picture would
// be identical to the last one drawn is skipped (nothing is drawn or
// presented), so a still screen costs next to nothing.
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

  // The letterbox of the renderer's current output size.
  Letterbox CurrentLetterbox() const;
  int DrawnFrames() const { return drawn_; }
  int SkippedFrames() const { return skipped_; }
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

  void Render(const Letterbox& box);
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
  void FillSolid(const SDL_Rect& rect, SDL_Color colour);
  SDL_Surface* PictureSurface(const Image& image, bool* owned);
  void SetFillColour(SDL_Color colour);
  void FillRect(const Box& box, SDL_Color colour);
  void FillRounded(const SDL_FRect& rect, float radius, SDL_Color colour);
  void FillCircle(const SDL_FRect& rect, SDL_Color colour);
  void CopyTexture(SDL_Texture* texture, const SDL_FRect& dst, const Box& box, SDL_Color colour);
  void FillRadial(const SDL_FRect& rect, bool ellipse, float fill, int origin, SDL_Color colour,
                  SDL_Texture* texture);
  // Restricts drawing to part of the box for horizontal and vertical fills;
  // false when nothing of it shows.
  bool ClipToFill(const SDL_FRect& rect, const Image& image);
  void ResetClip();

  const CachedTexture* Picture(const Image& image);
  const CachedTexture* TextTexture(const std::string& key, const std::string& text,
                                   const TextStyle& style);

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
  SDL_Rect canvasClip_{};

  bool exact_ = false;
  bool dirty_ = true;
  bool present_ = true;
  bool drawnOnce_ = false;
  std::uint64_t lastSignature_ = 0;
  Letterbox lastBox_;
  int drawn_ = 0;
  int skipped_ = 0;
};

}  // namespace fenomen
