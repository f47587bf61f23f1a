/*
 * Draws SVG files at a requested pixel size and tint, and hands back the cached texture. Picture
 * builds a binary key and asks the texture cache first; on a miss it takes the file's text from
 * Source, rasterises it, converts it to ARGB8888, tints it and inserts the result. The two share
 * files_, where an empty entry marks a path that failed, so one failure holds for every later size
 * and tint of that path.
 */
#include "platform/sdl/SvgSprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdl/TextureCache.h"

namespace fenomen {

namespace {

// Multiplies every pixel's colour by the tint (ARGB8888).
void Tint(SDL_Surface* surface, SDL_Color tint) {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255) return;
  for (int y = 0; y < surface->h; ++y) {
    // Steps by pitch, which counts bytes, because a row may be padded beyond its w pixels.
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x];
      // Integer division rounds down: a channel of 200 under a tint of 128 gives 25600 / 255 =
      // 100. Alpha is carried over untouched.
      const Uint32 r = ((p >> 16) & 0xFF) * tint.r / 255;
      const Uint32 g = ((p >> 8) & 0xFF) * tint.g / 255;
      const Uint32 b = (p & 0xFF) * tint.b / 255;
      row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
  }
}

// Whether the text has an <svg> element with a size (a viewBox, or a width
// and a height): SDL2_image cannot draw one without, and leaks what it
// parsed when it says so.
bool HasSize(const std::string& text) {
  const auto open = text.find("<svg");
  if (open == std::string::npos) return false;
  const auto close = text.find('>', open);
  if (close == std::string::npos) return false;
  std::string tag = text.substr(open, close - open);
  std::replace_if(
      tag.begin(), tag.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  // Number `index` (from 0) of the attribute `name`, or 0.
  const auto number = [&tag](const std::string& name, int index) {
    // The leading space stops "width" from matching inside "stroke-width"; line breaks and tabs
    // became spaces above so that this holds for them too. The 3 below skips that space, the
    // equals sign and the quote.
    const auto at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return 0.0;
    const char* p = tag.c_str() + at + name.size() + 3;
    double value = 0;
    // For viewBox="0 0 24 32", index 2 yields 24 and index 3 yields 32. strtod stops at a unit, so
    // "24px" reads as 24.
    for (int i = 0; i <= index; ++i) {
      while (*p == ' ' || *p == ',')
        ++p;
      char* end = nullptr;
      value = std::strtod(p, &end);
      if (end == p) return 0.0;
      p = end;
    }
    return value;
  };
  return (number("viewBox", 2) > 0 && number("viewBox", 3) > 0) ||
         (number("width", 0) > 0 && number("height", 0) > 0);
}

}  // namespace

SvgSprites::SvgSprites(TextureCache& textures, std::filesystem::path assetsDir, Log& log)
    : textures_(textures), assetsDir_(std::move(assetsDir)), log_(log) {}

const std::string* SvgSprites::Source(const std::string& path) {
  if (auto it = files_.find(path); it != files_.end()) return it->second ? &*it->second : nullptr;
  // The entry is made before the file is opened, so both early returns below leave it empty and
  // the path counts as failed from then on.
  std::optional<std::string>& entry = files_[path];
  const std::filesystem::path file = assetsDir_ / path;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log_.Warning("svg: cannot read {} ({}): no such file", path, file.string());
    return nullptr;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!HasSize(text)) {
    log_.Warning("svg: cannot draw {}: no <svg> element with a viewBox or a width and height",
                 path);
    return nullptr;
  }
  entry = std::move(text);
  // Later insertions do not move the map's elements, so the pointer holds until this path's own
  // entry is reset.
  return &*entry;
}

const CachedTexture* SvgSprites::Picture(std::string_view path, int width, int height,
                                         SDL_Color tint) {
  // Clamped before the key is built, so widths of 5000 and 4096 share one cached picture.
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  // "g", the size and tint as bytes, then the file: no other kind's key
  // starts with "g".
  key_.assign(1, 'g');
  // Size and tint take a fixed 11 bytes after the "g", so the path starts at byte 12 and two
  // different requests cannot run together into one key. The tint's alpha is left out because Tint
  // ignores it.
  const std::int32_t size[2] = {width, height};
  key_.append(reinterpret_cast<const char*>(size), sizeof size);
  key_.append({static_cast<char>(tint.r), static_cast<char>(tint.g), static_cast<char>(tint.b)});
  key_.append(path);
  if (const CachedTexture* cached = textures_.Find(key_)) return cached;
  const std::string file(path);
  const std::string* source = Source(file);
  if (source == nullptr) return nullptr;

  // The stream reads the stored text in place, so the entry must stay filled until the stream is
  // closed. The SVG loader does not close it, hence the explicit close.
  SDL_RWops* data = SDL_RWFromConstMem(source->data(), static_cast<int>(source->size()));
  SDL_Surface* drawn = data != nullptr ? IMG_LoadSizedSVG_RW(data, width, height) : nullptr;
  if (data != nullptr) SDL_RWclose(data);
  if (drawn == nullptr) {
    // Not worth trying again at another size: the file is the fault.
    log_.Warning("svg: cannot draw {}: {}", file, IMG_GetError());
    // Makes Source answer null for this path from now on; `source` points at nothing valid after
    // this.
    files_[file].reset();
    return nullptr;
  }
  ++rasters_;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  if (surface != nullptr) Tint(surface, tint);
  const CachedTexture* made = textures_.Insert(key_, surface);
  SDL_FreeSurface(surface);
  return made;
}

}  // namespace fenomen
