/*
 * Turns a text and a style into lines of measured pieces, and those into one surface. Set tries
 * sizes from the style's own downwards; for each, Balance calls Lay at several widths, and Lay
 * splits paragraphs with Words and fills lines with Wrap and BreakWord. Cut shortens what still
 * does not fit at the size Set ends on. Render passes the layout to Compose, while Fit only
 * reports it, so both agree on size and line breaks. Widths belong to one font size, so a layout
 * must stay with the font and pixel size it was made with.
 */
#include "platform/sdl/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Graphemes.h"
#include "platform/core/Utf8.h"
#include "platform/sdl/EmojiSprites.h"
#include "platform/sdl/TextRuns.h"

namespace fenomen {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// An emoji picture's size drawn at a text's em size.
SDL_Rect EmojiBox(EmojiSprites::Size picture, int pixels) {
  // Scales by the ratio of the text size to the emoji font's size; each side is kept at 1 or more
  // so that a tiny text still gets a valid surface.
  const double k = static_cast<double>(pixels) / FontSet::kEmojiPixels;
  return {0, 0, std::max(1, static_cast<int>(std::lround(picture.w * k))),
          std::max(1, static_cast<int>(std::lround(picture.h * k)))};
}

// One stretch of a line ready to be copied: rendered text, which Compose must free, or a picture
// it must leave alone.
struct Segment {
  SDL_Surface* surface = nullptr;  // owned unless borrowed
  bool borrowed = false;           // an emoji picture from EmojiSprites
  SDL_Rect box{};                  // the size it takes on the line
};

}  // namespace

TextRaster::TextRaster(FontSet& fonts, EmojiSprites& emoji) : fonts_(fonts), emoji_(emoji) {}

bool TextRaster::HasEmoji(std::string_view text) {
  return TextRuns::HasEmoji(text, [this](char32_t c) { return fonts_.TextHasGlyph(c); });
}

// Gives 0 for an empty text or a failed measurement. Strings are measured whole because kerning
// can make them differ from the sum of their letters.
int TextRaster::Measure(TTF_Font* font, const std::string& text) const {
  int w = 0;
  int h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The width Words reserves for an emoji whose picture reports no size, scaled with the text as
// EmojiBox does.
int TextRaster::EmojiWidth(int pixels) const {
  return static_cast<int>(std::lround(136.0 * pixels / FontSet::kEmojiPixels));
}

// Only whitespace ends a word, not a change between text and emoji: "Hi🍔 there" gives one word of
// the pieces "Hi" and "🍔", then "there". This keeps an emoji on the same line as the letters it
// touches.
std::vector<TextRaster::Word> TextRaster::Words(std::string_view paragraph, TTF_Font* font,
                                                int pixels) {
  std::vector<Word> words;
  Word word;
  const auto endWord = [&] {
    // Empty words are dropped, so leading, trailing and repeated spaces vanish; Wrap puts single
    // spaces back.
    if (!word.pieces.empty()) words.push_back(std::move(word));
    word = {};
  };
  const auto runs =
      TextRuns::Split(paragraph, [this](char32_t c) { return fonts_.TextHasGlyph(c); });
  for (const TextRun& run : runs) {
    if (run.emoji) {
      const EmojiSprites::Size picture = emoji_.SizeOf(run.text);
      const int w = picture.w > 0 ? EmojiBox(picture, pixels).w : EmojiWidth(pixels);
      word.pieces.push_back({run.text, true, w});
      word.width += w;
      continue;
    }
    std::size_t i = 0;
    while (i < run.text.size()) {
      if (IsSpace(run.text[i])) {
        endWord();
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < run.text.size() && !IsSpace(run.text[j]))
        ++j;
      Piece piece{run.text.substr(i, j - i), false, 0};
      piece.width = Measure(font, piece.text);
      word.width += piece.width;
      word.pieces.push_back(std::move(piece));
      i = j;
    }
  }
  endWord();
  return words;
}

// Spreads a word wider than the wrap width over several lines. The finished ones go to `lines`;
// the rest stays in `line`, with `lineWidth` in step, so that Wrap can set the next word behind
// it.
void TextRaster::BreakWord(const Word& word, TTF_Font* font, int wrapWidth,
                           std::vector<Line>& lines, Line& line, int& lineWidth) {
  const auto newLine = [&] {
    lines.push_back(std::move(line));
    line = {};
    lineWidth = 0;
  };
  if (!line.empty()) newLine();
  for (const Piece& piece : word.pieces) {
    if (piece.emoji) {
      if (!line.empty() && lineWidth + piece.width > wrapWidth) newLine();
      line.push_back(piece);
      lineWidth += piece.width;
      continue;
    }
    std::string chunk;
    std::size_t pos = 0;
    while (pos < piece.text.size()) {
      // At least one byte is taken, so a malformed sequence of length 0 cannot stall the loop.
      const std::size_t n = std::max<std::size_t>(1, utf8::SequenceLength(piece.text, pos));
      std::string longer = chunk + piece.text.substr(pos, n);
      // With letters 10 wide and a wrap width of 25, "abcde" becomes "ab", "cd" and "e". The
      // second condition lets a single character wider than the line stand on an empty one,
      // instead of pushing empty lines.
      if (lineWidth + Measure(font, longer) > wrapWidth && (!chunk.empty() || !line.empty())) {
        if (!chunk.empty()) line.push_back({chunk, false, Measure(font, chunk)});
        newLine();
        chunk = piece.text.substr(pos, n);
      } else {
        chunk = std::move(longer);
      }
      pos += n;
    }
    if (!chunk.empty()) {
      const int w = Measure(font, chunk);
      line.push_back({std::move(chunk), false, w});
      lineWidth += w;
    }
  }
}

// Fills each line with as many words as fit and appends the lines to `lines`. A wrap width of 0 or
// less puts the whole paragraph on one line.
void TextRaster::Wrap(const std::vector<Word>& words, TTF_Font* font, int wrapWidth,
                      std::vector<Line>& lines) {
  const int spaceWidth = Measure(font, " ");
  Line line;
  int lineWidth = 0;
  for (const Word& word : words) {
    if (wrapWidth > 0 && word.width > wrapWidth) {
      BreakWord(word, font, wrapWidth, lines, line, lineWidth);
      continue;
    }
    // A line of 60, a space of 5 and a word of 40 need 105; at a wrap width of 100 the line is
    // closed and the word starts the next with 40.
    int needed = line.empty() ? word.width : lineWidth + spaceWidth + word.width;
    if (wrapWidth > 0 && !line.empty() && needed > wrapWidth) {
      lines.push_back(std::move(line));
      line = {};
      needed = word.width;
    }
    // The space is a piece of its own: Set tells a lone word by its absence, and Cut strips it
    // before "…".
    if (!line.empty()) line.push_back({" ", false, spaceWidth});
    line.insert(line.end(), word.pieces.begin(), word.pieces.end());
    lineWidth = needed;
  }
  // Pushed even when empty, so a blank paragraph keeps its line and a layout has at least one
  // line.
  lines.push_back(std::move(line));
}

// Works in two passes, since the block's width is known only once every line has been rasterised.
// Gives null when no line has any width or the block cannot be created.
SDL_Surface* TextRaster::Compose(const std::vector<Line>& lines, TTF_Font* font,
                                 const TextStyle& style) {
  // Rendered opaque; the style's alpha is left to the drawing step.
  const SDL_Color ink{style.color.r, style.color.g, style.color.b, 255};
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  const int fontHeight = std::max(1, TTF_FontHeight(font));

  // Rasterise every segment first: the block is as wide as its widest line.
  std::vector<std::vector<Segment>> rows(lines.size());
  std::vector<int> widths(lines.size(), 0);
  int blockWidth = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // Neighbouring text pieces, spaces included, are joined and rendered in one call; an emoji or
    // the line's end flushes them.
    std::string text;
    const auto flushText = [&] {
      if (text.empty()) return;
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), ink)) {
        rows[l].push_back({s, false, {0, 0, s->w, s->h}});
      }
      text.clear();
    };
    for (const Piece& piece : lines[l]) {
      if (!piece.emoji) {
        text += piece.text;
        continue;
      }
      flushText();
      if (SDL_Surface* picture = emoji_.Surface(piece.text)) {
        rows[l].push_back({picture, true, EmojiBox({picture->w, picture->h}, style.pixels)});
      }
    }
    flushText();
    for (const Segment& s : rows[l])
      widths[l] += s.box.w;
    blockWidth = std::max(blockWidth, widths[l]);
  }

  SDL_Surface* block = nullptr;
  if (blockWidth > 0) {
    // The last line adds the font height, not a full line skip: three lines with a skip of 30 and
    // a height of 28 make 2 * 30 + 28 = 88. Lay and Cut use the same sum.
    const int height = lineSkip * static_cast<int>(lines.size() - 1) + fontHeight;
    block = SDL_CreateRGBSurfaceWithFormat(0, blockWidth, height, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  if (block != nullptr) {
    // Clear to the ink colour at zero alpha, so scaled edges do not darken.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, ink.r, ink.g, ink.b, 0));
    for (std::size_t l = 0; l < rows.size(); ++l) {
      int x = 0;
      // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned right.
      if (style.align == TextAlign::Center) x = (blockWidth - widths[l]) / 2;
      if (style.align == TextAlign::Right) x = blockWidth - widths[l];
      const int top = lineSkip * static_cast<int>(l);
      for (Segment& s : rows[l]) {
        if (!s.borrowed) {
          // Copies the pixels with their alpha as they are; blending onto the transparent block
          // would alter the soft edges.
          SDL_SetSurfaceBlendMode(s.surface, SDL_BLENDMODE_NONE);
          SDL_Rect at{x, top, s.box.w, s.box.h};
          SDL_BlitSurface(s.surface, nullptr, block, &at);
        } else if (SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, s.box.w, s.box.h, 32,
                                                                        SDL_PIXELFORMAT_ARGB8888)) {
          SDL_SoftStretchLinear(s.surface, nullptr, scaled, nullptr);
          SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);
          // Centres the picture on the font height; a picture taller than that starts above the
          // line's top.
          SDL_Rect at{x, top + (fontHeight - s.box.h) / 2, s.box.w, s.box.h};
          SDL_BlitSurface(scaled, nullptr, block, &at);
          SDL_FreeSurface(scaled);
        }
        x += s.box.w;
      }
    }
  }
  // Also runs when no block was made, so the rendered text is freed either way.
  for (auto& row : rows) {
    for (Segment& s : row) {
      if (!s.borrowed) SDL_FreeSurface(s.surface);
    }
  }
  return block;
}

int TextRaster::LineWidth(const Line& line) {
  int w = 0;
  for (const Piece& piece : line)
    w += piece.width;
  return w;
}

// Wraps each paragraph between line breaks on its own, then measures the whole. A text ending in a
// line break gets an empty last line: "a\n" gives two lines.
TextRaster::Layout TextRaster::Lay(std::string_view text, TTF_Font* font, int pixels,
                                   int wrapWidth) {
  Layout layout;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    Wrap(Words(paragraph, font, pixels), font, wrapWidth, layout.lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const Line& line : layout.lines)
    layout.width = std::max(layout.width, LineWidth(line));
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  layout.height =
      lineSkip * static_cast<int>(layout.lines.size() - 1) + std::max(1, TTF_FontHeight(font));
  return layout;
}

TextRaster::Layout TextRaster::Balance(std::string_view text, TTF_Font* font, int pixels,
                                       int wrapWidth) {
  Layout best = Lay(text, font, pixels, wrapWidth);
  if (wrapWidth <= 0 || best.lines.size() < 2) return best;
  // The fewest lines at the full width, then the narrowest width that still
  // needs no more: the lines come out even and no word is left alone. No
  // narrower than its widest word, which would break it between letters.
  int widest = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    for (const Word& word : Words(paragraph, font, pixels))
      widest = std::max(widest, word.width);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The search starts at half the wrap width or the widest word, whichever is larger, but not
  // above the wrap width, which a long word may exceed.
  int low = std::min(wrapWidth, std::max(wrapWidth / 2, widest));
  int high = wrapWidth;
  // Halves the range until one width is left. From 100 to 200, where 160 is the narrowest that
  // works, it tries 150, 175, 163, 157, 160 and 159, and ends at 160.
  while (low < high) {
    const int mid = (low + high) / 2;
    Layout tried = Lay(text, font, pixels, mid);
    // The width check turns down a layout with a piece that sticks out beyond the tried width even
    // though the line count is right.
    if (tried.lines.size() <= best.lines.size() && tried.width <= mid) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  // Laid out again because the last width tried may have been one that failed.
  if (high < wrapWidth) best = Lay(text, font, pixels, high);
  return best;
}

void TextRaster::Cut(Layout& layout, TTF_Font* font, const TextStyle& style) {
  const std::string ellipsis = "\u2026";
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  const int fontHeight = std::max(1, TTF_FontHeight(font));
  bool cut = false;
  if (style.fitHeight > 0 && layout.height > style.fitHeight && layout.lines.size() > 1) {
    // For a height of 100, a font height of 28 and a skip of 30, this keeps 1 + 72 / 30 = 3 lines,
    // which take 88.
    const int keep = std::max(1, 1 + (style.fitHeight - fontHeight) / lineSkip);
    if (keep < static_cast<int>(layout.lines.size())) {
      layout.lines.resize(static_cast<std::size_t>(keep));
      cut = true;
    }
  }
  const int room = style.fitWidth > 0 ? style.fitWidth : std::numeric_limits<int>::max();
  const int ellipsisWidth = Measure(font, ellipsis);
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    Line& line = layout.lines[l];
    const bool last = l + 1 == layout.lines.size();
    // A line that fits is left alone, unless lines were dropped after it: then it must end in "…"
    // to show that text is missing.
    if (LineWidth(line) <= room && !(last && cut)) continue;
    // Whole pieces, then whole characters, come off the end until the line
    // and "…" fit.
    while (!line.empty() && LineWidth(line) + ellipsisWidth > room) {
      Piece& end = line.back();
      const int before = LineWidth(line) - end.width;
      const std::vector<std::size_t> starts = utf8::CharacterStarts(end.text);
      // The last piece goes whole when it is an emoji, has a single character, or the pieces
      // before it already use up the room.
      if (end.emoji || starts.size() <= 1 || before + ellipsisWidth >= room) {
        line.pop_back();
        continue;
      }
      // The most characters of the last piece that leave room for "…".
      std::size_t keep = 0;
      std::size_t low = 1;
      std::size_t high = starts.size() - 1;
      // starts[mid] is the byte where character `mid` begins, so the prefix up to it holds `mid`
      // whole characters. Of five characters where three fit, it tries 2, 3 and 4 and keeps 3.
      while (low <= high) {
        const std::size_t mid = (low + high) / 2;
        if (before + Measure(font, end.text.substr(0, starts[mid])) + ellipsisWidth <= room) {
          keep = mid;
          low = mid + 1;
        } else {
          high = mid - 1;
        }
      }
      if (keep == 0) {
        line.pop_back();
        continue;
      }
      end.text.erase(starts[keep]);
      end.width = Measure(font, end.text);
    }
    while (!line.empty() && !line.back().emoji && line.back().text == " ")
      line.pop_back();
    line.push_back({ellipsis, false, ellipsisWidth});
  }
  // The lines have changed, so the old size no longer holds.
  layout.width = 0;
  for (const Line& line : layout.lines)
    layout.width = std::max(layout.width, LineWidth(line));
  layout.height = lineSkip * static_cast<int>(layout.lines.size() - 1) + fontHeight;
}

// Also sets `font` and `pixels` to what the returned layout was made with. `font` is null when the
// face cannot be had at a tried size, and callers must check it before using the layout.
TextRaster::Layout TextRaster::Set(std::string_view text, const TextStyle& style, TTF_Font*& font,
                                   int& pixels) {
  const auto fits = [&style](const Layout& layout) {
    return (style.fitWidth <= 0 || layout.width <= style.fitWidth) &&
           (style.fitHeight <= 0 || layout.height <= style.fitHeight);
  };
  // A last line of one word alone is worth setting the text a little
  // smaller for when the word is short beside the line above ("Go to the /
  // 🍔") or the text is two words split in two ("What / now?"); a long last
  // word under a line of its width ("Jeans and / sneakers") reads fine.
  const auto orphan = [](const Layout& layout) {
    if (layout.lines.size() < 2) return false;
    const Line& last = layout.lines.back();
    // Wrap puts a " " piece between words, so a line without one holds a single word.
    const bool oneWord = std::none_of(last.begin(), last.end(),
                                      [](const Piece& p) { return !p.emoji && p.text == " "; });
    if (!oneWord) return false;
    const Line& above = layout.lines[layout.lines.size() - 2];
    const bool twoWords = layout.lines.size() == 2 &&
                          std::none_of(above.begin(), above.end(),
                                       [](const Piece& p) { return !p.emoji && p.text == " "; });
    // Compares in whole numbers whether the last line is under 60% of the one above: beside a line
    // of 100, a word of 50 counts as left alone and one of 60 does not.
    return twoWords || LineWidth(last) * 10 < LineWidth(above) * 6;
  };
  const int smallest = std::max(1, static_cast<int>(std::lround(style.pixels * kMinShrink)));
  Layout layout;
  // The largest size that fits but leaves a word alone, if none does better.
  std::optional<Layout> fallback;
  int fallbackPixels = 0;
  // Set smaller a step at a time until the block fits its box.
  for (pixels = style.pixels;;
       pixels = std::max(smallest, std::min(pixels - 1, static_cast<int>(pixels * 0.92)))) {
    font = fonts_.Text(style.face, pixels);
    if (font == nullptr) return {};
    layout = Balance(text, font, pixels, style.wrapWidth);
    if (fits(layout)) {
      if (!orphan(layout)) break;
      // Sizes only go down, so the first layout kept here is the largest that fits.
      if (!fallback) {
        fallback = layout;
        fallbackPixels = pixels;
      }
    }
    // A lone last word is not worth more than a fifth of the size.
    const bool orphanLimit = fallback && pixels <= style.pixels * kOrphanShrink;
    if (pixels <= smallest || orphanLimit) {
      if (fallback) {
        // Layout, size and font go back together; the pieces' widths are true only for that font.
        layout = *fallback;
        pixels = fallbackPixels;
        font = fonts_.Text(style.face, pixels);
      }
      break;
    }
  }
  // Reached with a layout too big only when even the smallest size did not fit.
  if (!fits(layout)) {
    TextStyle used = style;
    used.pixels = pixels;
    Cut(layout, font, used);
  }
  return layout;
}

SDL_Surface* TextRaster::Render(std::string_view text, const TextStyle& style) {
  if (text.empty()) return nullptr;
  TTF_Font* font = nullptr;
  int pixels = style.pixels;
  const Layout layout = Set(text, style, font, pixels);
  if (font == nullptr) return nullptr;
  TextStyle used = style;
  // Compose scales emoji by this size, so it must be the one Set chose, not the one asked for.
  used.pixels = pixels;
  return Compose(layout.lines, font, used);
}

TextRaster::Fitted TextRaster::Fit(std::string_view text, const TextStyle& style) {
  Fitted fitted;
  if (text.empty()) return fitted;
  TTF_Font* font = nullptr;
  int pixels = style.pixels;
  const Layout layout = Set(text, style, font, pixels);
  // Leaves the result at size 0 with no lines, as for an empty text.
  if (font == nullptr) return fitted;
  fitted.pixels = pixels;
  fitted.width = layout.width;
  fitted.height = layout.height;
  for (const Line& line : layout.lines) {
    std::string joined;
    for (const Piece& piece : line)
      joined += piece.text;
    fitted.lines.push_back(std::move(joined));
  }
  return fitted;
}

}  // namespace fenomen
