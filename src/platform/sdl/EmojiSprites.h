#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Surface;

namespace fenomen {

class FontSet;
class Log;

// Colour emoji rendered once each at the emoji font's only size (109 ppem)
// and kept; callers scale the picture to the size they draw.
class EmojiSprites {
 public:
  EmojiSprites(FontSet& fonts, Log& log);
  ~EmojiSprites();
  EmojiSprites(const EmojiSprites&) = delete;
  EmojiSprites& operator=(const EmojiSprites&) = delete;

  // The sequence as one glyph (ARGB8888, owned here), or null when the font
  // is missing or cannot draw it (logged once per sequence).
  SDL_Surface* Surface(std::string_view sequence);
  // Sequences rendered so far (each one once).
  int RenderCount() const { return renders_; }

 private:
  // Looks sequences up without making a string of them.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };

  FontSet& fonts_;
  Log& log_;
  std::unordered_map<std::string, SDL_Surface*, KeyHash, std::equal_to<>> surfaces_;
  int renders_ = 0;
};

}  // namespace fenomen
