#pragma once

#include <SDL_pixels.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fenomen {

class Log;
class TextureCache;
struct CachedTexture;

// SVG pictures under the assets folder ("svg:art/heroine/torso.svg"),
// rasterised by SDL2_image at the pixel size they are drawn and kept in the
// texture cache, so each size is made once. The tint multiplies the
// picture's colours when it is made (a white tint keeps them), so a copy
// needs no colour modulation, which the software renderer does slowly.
// A file's text is read once and kept; a missing file, or one SDL2_image
// cannot draw, is logged once and draws nothing.
class SvgSprites {
 public:
  // Pictures are never made larger than this on a side; a bigger box scales
  // the picture up.
  static constexpr int kMaxSide = 4096;

  SvgSprites(TextureCache& textures, std::filesystem::path assetsDir, Log& log);
  SvgSprites(const SvgSprites&) = delete;
  SvgSprites& operator=(const SvgSprites&) = delete;

  // The picture fitted into width x height pixels (its aspect kept, so one
  // side may come out shorter) and tinted; null when it cannot be drawn.
  const CachedTexture* Picture(std::string_view path, int width, int height, SDL_Color tint);

  // Pictures rasterised so far (a test's measure of the cache).
  int RasterCount() const { return rasters_; }

 private:
  // The file's text; null when it cannot be read or drawn (logged once).
  const std::string* Source(const std::string& path);

  TextureCache& textures_;
  std::filesystem::path assetsDir_;
  Log& log_;
  std::unordered_map<std::string, std::optional<std::string>> files_;
  std::string key_;  // reused: a picture is looked up for every part each frame
  int rasters_ = 0;
};

}  // namespace fenomen
