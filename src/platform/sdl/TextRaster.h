#pragma once

#include <SDL_pixels.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/FontSet.h"

struct SDL_Surface;

namespace fenomen {

class EmojiSprites;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  FontFace face = FontFace::Regular;
  int pixels = 24;                      // em size
  int wrapWidth = 0;                    // 0: only explicit line breaks
  TextAlign align = TextAlign::Center;  // of the lines within the block
  SDL_Color color{255, 255, 255, 255};  // alpha is applied when drawing
  // The box the block must fit, in pixels (0: no limit that way). A text
  // too big for it is set smaller, down to kMinShrink of its size, and what
  // still does not fit is cut with "…".
  int fitWidth = 0;
  int fitHeight = 0;
};

// Lays out and rasterises a text block: text runs in DejaVu, emoji runs from
// the emoji font scaled to the text size, words wrapped at the wrap width
// (a word longer than a line is broken between letters) with the lines made
// even (no short word left alone on the last line), lines aligned, and the
// block fitted to its box.
class TextRaster {
 public:
  static constexpr double kMinShrink = 0.6;
  // How much smaller a text is set, at most, to keep a word off a line of
  // its own.
  static constexpr double kOrphanShrink = 0.8;

  TextRaster(FontSet& fonts, EmojiSprites& emoji);

  // How a text is set in its box: the size used and each line's text.
  struct Fitted {
    int pixels = 0;
    std::vector<std::string> lines;
    int width = 0;
    int height = 0;
  };

  // A new ARGB8888 surface the caller frees, or null when nothing shows.
  SDL_Surface* Render(std::string_view text, const TextStyle& style);
  // What Render draws, without drawing it.
  Fitted Fit(std::string_view text, const TextStyle& style);
  // True when the text has emoji runs (their colours are their own, so the
  // text colour is baked in rather than applied as a tint).
  bool HasEmoji(std::string_view text);

 private:
  struct Piece {
    std::string text;
    bool emoji = false;
    int width = 0;
  };
  struct Word {
    std::vector<Piece> pieces;
    int width = 0;
  };
  using Line = std::vector<Piece>;  // words with the spaces between them
  struct Layout {
    std::vector<Line> lines;
    int width = 0;   // the widest line
    int height = 0;  // the whole block
  };

  int Measure(TTF_Font* font, const std::string& text) const;
  int EmojiWidth(int pixels) const;
  std::vector<Word> Words(std::string_view paragraph, TTF_Font* font, int pixels);
  void Wrap(const std::vector<Word>& words, TTF_Font* font, int wrapWidth,
            std::vector<Line>& lines);
  void BreakWord(const Word& word, TTF_Font* font, int wrapWidth, std::vector<Line>& lines,
                 Line& line, int& lineWidth);
  SDL_Surface* Compose(const std::vector<Line>& lines, TTF_Font* font, const TextStyle& style);
  Layout Lay(std::string_view text, TTF_Font* font, int pixels, int wrapWidth);
  // The narrowest wrap width that keeps the same number of lines.
  Layout Balance(std::string_view text, TTF_Font* font, int pixels, int wrapWidth);
  static int LineWidth(const Line& line);
  // Cuts the block to `fitWidth` x `fitHeight`, ending it with "…".
  void Cut(Layout& layout, TTF_Font* font, const TextStyle& style);
  // The layout Render draws, and the font and size it is set in.
  Layout Set(std::string_view text, const TextStyle& style, TTF_Font*& font, int& pixels);

  FontSet& fonts_;
  EmojiSprites& emoji_;
};

}  // namespace fenomen
