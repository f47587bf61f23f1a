#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace fenomen {

class Log;

enum class FontFace { Regular, Bold };

// The game's fonts, opened on first use: DejaVu Sans (regular, bold) at any
// pixel size, and Noto Color Emoji, a bitmap font with one fixed size.
class FontSet {
 public:
  static constexpr int kEmojiPixels = 109;

  explicit FontSet(Log& log);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The text font at `pixels` (em size); null when the font file is missing
  // (logged once).
  TTF_Font* Text(FontFace face, int pixels);
  // The emoji font at its fixed size; null when missing (logged once).
  TTF_Font* Emoji();
  // True when the regular text font has a glyph for the code point.
  bool TextHasGlyph(char32_t codePoint);

  static std::filesystem::path FontPath(FontFace face);
  static std::filesystem::path EmojiPath();

 private:
  TTF_Font* Open(const std::filesystem::path& path, int pixels);

  Log& log_;
  std::map<std::pair<FontFace, int>, TTF_Font*> text_;
  TTF_Font* emoji_ = nullptr;
  bool emojiTried_ = false;
  std::set<std::string> missing_;  // files already reported
};

}  // namespace fenomen
