#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Surface;

namespace fenomen {

class FontSet;
class Log;

// Colour emoji rendered at the emoji font's only size (109 ppem); callers
// scale the picture to the size they draw. The pictures (70 KB each) are
// only needed while a texture of one is made, so only the ones used most
// recently are kept; each one's size is kept for good.
class EmojiSprites {
 public:
  // Pictures kept after Trim(): a few screens' worth of new textures.
  static constexpr std::size_t kMaxKept = 32;

  EmojiSprites(FontSet& fonts, Log& log);
  ~EmojiSprites();
  EmojiSprites(const EmojiSprites&) = delete;
  EmojiSprites& operator=(const EmojiSprites&) = delete;

  // The sequence as one glyph (ARGB8888, owned here), or null when the font
  // is missing or cannot draw it (logged once per sequence). Stays valid
  // until the next Trim().
  SDL_Surface* Surface(std::string_view sequence);
  // The glyph's size, without rendering it again once it has been; 0 x 0
  // when it cannot be drawn.
  struct Size {
    int w = 0;
    int h = 0;
  };
  Size SizeOf(std::string_view sequence);
  // Frees the pictures used least recently beyond kMaxKept. Called between
  // frames, so no picture goes while a caller holds it.
  void Trim();

  // Renders so far (a sequence trimmed and drawn again counts twice).
  int RenderCount() const { return renders_; }
  std::size_t KeptCount() const { return kept_; }

 private:
  // Looks sequences up without making a string of them.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  struct Entry {
    SDL_Surface* surface = nullptr;
    Size size;
    bool failed = false;
    std::uint64_t used = 0;
  };

  Entry& Rendered(std::string_view sequence);

  FontSet& fonts_;
  Log& log_;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
  std::size_t kept_ = 0;
  std::uint64_t uses_ = 0;
  int renders_ = 0;
};

}  // namespace fenomen
