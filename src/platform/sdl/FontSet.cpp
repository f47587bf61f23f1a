/*
 * Opens fonts when first asked for and keeps them: text fonts by face and pixel size, and the
 * emoji font at a single size. A failed open is remembered as null, and a missing file is reported
 * once per path. Text may close fonts it handed out earlier, so callers should ask again rather
 * than hold on to a pointer.
 */
#include "platform/sdl/FontSet.h"

#include <SDL_ttf.h>

#include "platform/core/Log.h"

namespace fenomen {

namespace {
// Sizes kept open at once; a resized window asks for new ones.
constexpr std::size_t kMaxOpenSizes = 16;
// The size of the font used only to ask which glyphs exist.
constexpr int kProbePixels = 16;
}  // namespace

FontSet::FontSet(Log& log) : log_(log) {}

FontSet::~FontSet() {
  for (auto& [key, font] : text_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (emoji_ != nullptr) TTF_CloseFont(emoji_);
}

std::filesystem::path FontSet::FontPath(FontFace face) {
  return face == FontFace::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::filesystem::path FontSet::EmojiPath() {
  return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

TTF_Font* FontSet::Open(const std::filesystem::path& path, int pixels) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
  // The insert succeeds only the first time a path fails, so asking for the same missing file at
  // many sizes logs one error.
  if (font == nullptr && missing_.insert(path.string()).second) {
    log_.Error("fonts: cannot open {}: {} (install fonts-dejavu-core and fonts-noto-color-emoji)",
               path.string(), TTF_GetError());
  }
  return font;
}

TTF_Font* FontSet::Text(FontFace face, int pixels) {
  // Sizes below 1 share the entry for 1 pixel.
  if (pixels < 1) pixels = 1;
  const auto key = std::make_pair(face, pixels);
  if (auto it = text_.find(key); it != text_.end()) return it->second;
  // With 16 entries including the probe, a new size closes the other 15 and leaves two: the probe
  // and the new one.
  if (text_.size() >= kMaxOpenSizes) {
    // Drop every size but the probe; the ones in use reopen on demand.
    for (auto it = text_.begin(); it != text_.end();) {
      if (it->first == std::make_pair(FontFace::Regular, kProbePixels)) {
        ++it;
        continue;
      }
      if (it->second != nullptr) TTF_CloseFont(it->second);
      it = text_.erase(it);
    }
  }
  TTF_Font* font = Open(FontPath(face), pixels);
  if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Null is stored too, so a font that cannot be opened is not tried again until its entry is
  // dropped.
  text_[key] = font;
  return font;
}

TTF_Font* FontSet::Emoji() {
  // The flag, not the pointer, records the attempt, so a missing font is not looked for on each
  // call.
  if (!emojiTried_) {
    emojiTried_ = true;
    emoji_ = Open(EmojiPath(), kEmojiPixels);
  }
  return emoji_;
}

bool FontSet::TextHasGlyph(char32_t codePoint) {
  TTF_Font* probe = Text(FontFace::Regular, kProbePixels);
  return probe != nullptr && TTF_GlyphIsProvided32(probe, codePoint) != 0;
}

}  // namespace fenomen
