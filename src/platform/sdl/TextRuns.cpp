/*
 * Splits UTF-8 text into runs of plain text and single emoji, so that each can be drawn from its
 * own font. Decode turns the bytes into code points that remember their place, EmojiLength decides
 * how many of them form one emoji, and Split copies the matching bytes into runs. The caller's
 * textHasGlyph settles symbols that exist in both forms. HasEmoji scans the bytes first and calls
 * Split only when an emoji is possible.
 */
#include "platform/sdl/TextRuns.h"

#include <cstdint>

#include "platform/core/Utf8.h"

namespace fenomen {

namespace {

constexpr char32_t kZwj = 0x200D;
constexpr char32_t kEmojiStyle = 0xFE0F;
constexpr char32_t kTextStyle = 0xFE0E;
constexpr char32_t kKeycap = 0x20E3;

// `pos` and `length` count bytes in the source text, so a run can be cut from it without encoding
// again.
struct CodePoint {
  char32_t value;
  std::size_t pos;
  std::size_t length;
};

std::vector<CodePoint> Decode(std::string_view text) {
  std::vector<CodePoint> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t n = utf8::SequenceLength(text, pos);
    if (n == 0) {
      // Skipped without an entry, so the byte reaches no run.
      ++pos;  // a malformed byte
      continue;
    }
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    // The mask strips the length bits from the lead byte, and each following byte adds six bits:
    // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
      cp = (cp << 6) | (static_cast<std::uint8_t>(text[pos + i]) & 0x3F);
    }
    out.push_back({cp, pos, n});
    pos += n;
  }
  return out;
}

// Pictographs that only have an emoji form.
bool IsEmojiOnly(char32_t c) {
  return c >= 0x1F000 && c <= 0x1FAFF;
}

// Symbols with a text form and an emoji form.
bool IsDualSymbol(char32_t c) {
  return (c >= 0x2190 && c <= 0x21FF) || (c >= 0x2300 && c <= 0x23FF) ||
         (c >= 0x25A0 && c <= 0x27BF) || (c >= 0x2900 && c <= 0x297F) ||
         (c >= 0x2B00 && c <= 0x2BFF) || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299 ||
         c == 0xA9 || c == 0xAE || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139;
}

// Ordinary characters that become an emoji only with the keycap mark behind them.
bool IsKeycapBase(char32_t c) {
  return (c >= '0' && c <= '9') || c == '#' || c == '*';
}
bool IsRegionalIndicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}
// Marks that belong to the emoji before them: emoji style, keycap, skin tones and tag characters.
bool IsModifier(char32_t c) {
  return c == kEmojiStyle || c == kKeycap || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F);
}
// Marks that draw nothing on their own.
bool IsInvisibleMark(char32_t c) {
  return c == kZwj || c == kEmojiStyle || c == kTextStyle;
}

// The number of code points of the emoji starting at `i`, or 0 when the code
// point there is text.
std::size_t EmojiLength(const std::vector<CodePoint>& cps, std::size_t i,
                        const std::function<bool(char32_t)>& textHasGlyph) {
  const char32_t c = cps[i].value;
  // Gives 0 past the end, which matches none of the marks, so callers need no bounds check.
  const auto next = [&](std::size_t k) { return i + k < cps.size() ? cps[i + k].value : 0; };
  if (IsKeycapBase(c)) {
    if (next(1) == kKeycap) return 2;
    if (next(1) == kEmojiStyle && next(2) == kKeycap) return 3;
    return 0;
  }
  if (IsDualSymbol(c)) {
    // An explicit text mark wins. Without any mark, the symbol stays text as long as the text font
    // can draw it.
    if (next(1) == kTextStyle) return 0;
    if (next(1) != kEmojiStyle && textHasGlyph(c)) return 0;
  } else if (!IsEmojiOnly(c)) {
    return 0;
  }
  std::size_t n = 1;
  // Flags are taken in pairs, so four indicators in a row make two flags.
  if (IsRegionalIndicator(c) && IsRegionalIndicator(next(1))) return 2;  // a flag
  // A thumb with a skin tone counts 2; three people linked by two joiners count 5. A joiner at the
  // very end of the text is not taken in.
  for (;;) {
    const char32_t m = next(n);
    if (IsModifier(m)) {
      ++n;
    } else if (m == kZwj && i + n + 1 < cps.size()) {
      n += 2;  // the joiner and the next pictograph
    } else {
      return n;
    }
  }
}

}  // namespace

std::vector<TextRun> TextRuns::Split(std::string_view utf8,
                                     const std::function<bool(char32_t)>& textHasGlyph) {
  std::vector<TextRun> runs;
  const std::vector<CodePoint> cps = Decode(utf8);
  for (std::size_t i = 0; i < cps.size();) {
    if (const std::size_t n = EmojiLength(cps, i, textHasGlyph); n > 0) {
      const std::size_t from = cps[i].pos;
      const std::size_t to = cps[i + n - 1].pos + cps[i + n - 1].length;
      runs.push_back({std::string(utf8.substr(from, to - from)), true});
      i += n;
      continue;
    }
    if (!IsInvisibleMark(cps[i].value)) {
      // A new run starts only at the beginning or after an emoji, so neighbouring text stays in
      // one run, while each emoji gets its own.
      if (runs.empty() || runs.back().emoji) runs.push_back({{}, false});
      runs.back().text.append(utf8.substr(cps[i].pos, cps[i].length));
    }
    ++i;
  }
  return runs;
}

bool TextRuns::HasEmoji(std::string_view utf8, const std::function<bool(char32_t)>& textHasGlyph) {
  // Every emoji, keycap and emoji-style mark has a byte of 0xE2 or above
  // (U+2000 and up); most texts have none.
  bool wide = false;
  for (const char ch : utf8) {
    if (static_cast<std::uint8_t>(ch) >= 0xE2) {
      wide = true;
      break;
    }
  }
  if (!wide) return false;
  for (const TextRun& run : Split(utf8, textHasGlyph)) {
    if (run.emoji) return true;
  }
  return false;
}

}  // namespace fenomen
