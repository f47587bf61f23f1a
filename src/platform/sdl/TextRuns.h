#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

// One stretch of a text's string: plain text for the text font, or one emoji
// (a whole sequence: "👩‍🎤", "👍🏽", "🇫🇷" and "1️⃣" are one run each) for the
// emoji font.
struct TextRun {
  std::string text;
  bool emoji = false;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The text font has no emoji, so a string is split into runs drawn with
// different fonts.
class TextRuns {
 public:
  // `textHasGlyph` settles the symbols that have a text and an emoji form
  // (❤, ☀, ✈): with U+FE0F they are emoji; without it they are text when the
  // text font can draw them. Malformed bytes and stray joiners are dropped.
  static std::vector<TextRun> Split(std::string_view utf8,
                                    const std::function<bool(char32_t)>& textHasGlyph);
  static bool HasEmoji(std::string_view utf8, const std::function<bool(char32_t)>& textHasGlyph);
};

}  // namespace fenomen
