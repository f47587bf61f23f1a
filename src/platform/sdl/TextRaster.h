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
};

// Lays out and rasterises a text block: text runs in DejaVu, emoji runs from
// the emoji font scaled to the text size, words wrapped at the wrap width
// (a word longer than a line is broken between letters), lines aligned.
class TextRaster {
 public:
  TextRaster(FontSet& fonts, EmojiSprites& emoji);

  // A new ARGB8888 surface the caller frees, or null when nothing shows.
  SDL_Surface* Render(std::string_view text, const TextStyle& style);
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

  int Measure(TTF_Font* font, const std::string& text) const;
  int EmojiWidth(int pixels) const;
  std::vector<Word> Words(std::string_view paragraph, TTF_Font* font, int pixels);
  void Wrap(const std::vector<Word>& words, TTF_Font* font, int wrapWidth,
            std::vector<Line>& lines);
  void BreakWord(const Word& word, TTF_Font* font, int wrapWidth, std::vector<Line>& lines,
                 Line& line, int& lineWidth);
  SDL_Surface* Compose(const std::vector<Line>& lines, TTF_Font* font, const TextStyle& style);

  FontSet& fonts_;
  EmojiSprites& emoji_;
};

}  // namespace fenomen
