/*
 * Splits UTF-8 text into the characters a reader sees, so that an accented letter, a flag or a
 * joined emoji counts as one. CharacterStarts makes a single pass, decoding each code point and
 * deciding from the ones before it whether it continues the current character. Counting and
 * cutting both rest on the byte offsets it returns, so they agree on where a character ends. The
 * range tables drive the decisions and are searched by bisection.
 */
#include "platform/core/Graphemes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/Utf8.h"

namespace fenomen::utf8 {

namespace {

using Range = std::pair<char32_t, char32_t>;

// Marks that belong to the character before them: combining marks of the
// scripts in use, vowel signs, variation selectors, emoji skin tones, tags
// and the joiners.
constexpr std::array kExtend = {
    Range{0x0300, 0x036F},   Range{0x0483, 0x0489},   Range{0x0591, 0x05BD},
    Range{0x05BF, 0x05BF},   Range{0x05C1, 0x05C2},   Range{0x05C4, 0x05C5},
    Range{0x05C7, 0x05C7},   Range{0x0610, 0x061A},   Range{0x064B, 0x065F},
    Range{0x0670, 0x0670},   Range{0x06D6, 0x06DC},   Range{0x06DF, 0x06E4},
    Range{0x06E7, 0x06E8},   Range{0x06EA, 0x06ED},   Range{0x0711, 0x0711},
    Range{0x0730, 0x074A},   Range{0x07A6, 0x07B0},   Range{0x07EB, 0x07F3},
    Range{0x0816, 0x082D},   Range{0x0859, 0x085B},   Range{0x08D3, 0x08FF},
    Range{0x0900, 0x0903},   Range{0x093A, 0x094F},   Range{0x0951, 0x0957},
    Range{0x0962, 0x0963},   Range{0x0981, 0x0983},   Range{0x09BC, 0x09D7},
    Range{0x09E2, 0x09E3},   Range{0x0A01, 0x0A03},   Range{0x0A3C, 0x0A51},
    Range{0x0A70, 0x0A71},   Range{0x0A75, 0x0A75},   Range{0x0A81, 0x0A83},
    Range{0x0ABC, 0x0ACD},   Range{0x0AE2, 0x0AE3},   Range{0x0B01, 0x0B03},
    Range{0x0B3C, 0x0B57},   Range{0x0B62, 0x0B63},   Range{0x0B82, 0x0B82},
    Range{0x0BBE, 0x0BCD},   Range{0x0BD7, 0x0BD7},   Range{0x0C00, 0x0C04},
    Range{0x0C3E, 0x0C56},   Range{0x0C62, 0x0C63},   Range{0x0C81, 0x0C83},
    Range{0x0CBC, 0x0CD6},   Range{0x0CE2, 0x0CE3},   Range{0x0D00, 0x0D03},
    Range{0x0D3B, 0x0D3C},   Range{0x0D3E, 0x0D4D},   Range{0x0D57, 0x0D57},
    Range{0x0D62, 0x0D63},   Range{0x0D81, 0x0D83},   Range{0x0DCA, 0x0DDF},
    Range{0x0DF2, 0x0DF3},   Range{0x0E31, 0x0E31},   Range{0x0E34, 0x0E3A},
    Range{0x0E47, 0x0E4E},   Range{0x0EB1, 0x0EB1},   Range{0x0EB4, 0x0EBC},
    Range{0x0EC8, 0x0ECD},   Range{0x0F18, 0x0F19},   Range{0x0F35, 0x0F39},
    Range{0x0F3E, 0x0F3F},   Range{0x0F71, 0x0F84},   Range{0x0F86, 0x0F87},
    Range{0x0F8D, 0x0FBC},   Range{0x0FC6, 0x0FC6},   Range{0x102B, 0x103E},
    Range{0x1056, 0x1059},   Range{0x105E, 0x1060},   Range{0x1062, 0x1064},
    Range{0x1067, 0x106D},   Range{0x1071, 0x1074},   Range{0x1082, 0x108D},
    Range{0x108F, 0x108F},   Range{0x109A, 0x109D},   Range{0x1160, 0x11FF},
    Range{0x135D, 0x135F},   Range{0x1712, 0x1714},   Range{0x1732, 0x1734},
    Range{0x1752, 0x1753},   Range{0x1772, 0x1773},   Range{0x17B4, 0x17D3},
    Range{0x17DD, 0x17DD},   Range{0x180B, 0x180D},   Range{0x1885, 0x1886},
    Range{0x18A9, 0x18A9},   Range{0x1920, 0x193B},   Range{0x1A17, 0x1A1B},
    Range{0x1A55, 0x1A7F},   Range{0x1AB0, 0x1AFF},   Range{0x1B00, 0x1B04},
    Range{0x1B34, 0x1B44},   Range{0x1B6B, 0x1B73},   Range{0x1B80, 0x1B82},
    Range{0x1BA1, 0x1BAD},   Range{0x1BE6, 0x1BF3},   Range{0x1C24, 0x1C37},
    Range{0x1CD0, 0x1CF9},   Range{0x1DC0, 0x1DFF},   Range{0x200C, 0x200D},
    Range{0x20D0, 0x20FF},   Range{0x2CEF, 0x2CF1},   Range{0x2D7F, 0x2D7F},
    Range{0x2DE0, 0x2DFF},   Range{0x302A, 0x302F},   Range{0x3099, 0x309A},
    Range{0xA66F, 0xA67D},   Range{0xA69E, 0xA69F},   Range{0xA6F0, 0xA6F1},
    Range{0xA802, 0xA802},   Range{0xA806, 0xA806},   Range{0xA80B, 0xA80B},
    Range{0xA823, 0xA827},   Range{0xA880, 0xA881},   Range{0xA8B4, 0xA8C5},
    Range{0xA8E0, 0xA8F1},   Range{0xA926, 0xA92D},   Range{0xA947, 0xA953},
    Range{0xA980, 0xA983},   Range{0xA9B3, 0xA9C0},   Range{0xAA29, 0xAA36},
    Range{0xAA43, 0xAA43},   Range{0xAA4C, 0xAA4D},   Range{0xAAEB, 0xAAEF},
    Range{0xAAF5, 0xAAF6},   Range{0xABE3, 0xABED},   Range{0xFB1E, 0xFB1E},
    Range{0xFE00, 0xFE0F},   Range{0xFE20, 0xFE2F},   Range{0xFF9E, 0xFF9F},
    Range{0x1F3FB, 0x1F3FF}, Range{0xE0020, 0xE007F}, Range{0xE0100, 0xE01EF},
};

// Pictographs that a joiner binds into one emoji.
constexpr std::array kPictographic = {
    Range{0x00A9, 0x00A9},   Range{0x00AE, 0x00AE}, Range{0x203C, 0x203C}, Range{0x2049, 0x2049},
    Range{0x2122, 0x2122},   Range{0x2139, 0x2139}, Range{0x2194, 0x21AA}, Range{0x2300, 0x23FF},
    Range{0x24C2, 0x24C2},   Range{0x25AA, 0x27BF}, Range{0x2934, 0x2935}, Range{0x2B00, 0x2BFF},
    Range{0x3030, 0x3030},   Range{0x303D, 0x303D}, Range{0x3297, 0x3299}, Range{0x1F000, 0x1F1E5},
    Range{0x1F200, 0x1FAFF},
};

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kCarriageReturn = 0x0D;
constexpr char32_t kLineFeed = 0x0A;

// The ranges must be sorted and must not overlap. The search finds the first range starting after
// `c`, so only the one before it can hold `c`. For 0x05BE in kExtend that is 0x0591 to 0x05BD,
// which ends too early, so the answer is false. A range added out of order would make lookups
// miss.
template <std::size_t N>
bool In(const std::array<Range, N>& ranges, char32_t c) {
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                                   [](char32_t v, const Range& r) { return v < r.first; });
  return it != ranges.begin() && c <= std::prev(it)->second;
}

// The letters that form flags in pairs. kPictographic leaves a gap for them, since they join by
// counting and not through a joiner.
bool IsRegionalIndicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Expects a length of 1 to 4 that fits inside `text`, as it does no checking itself. The lead byte
// gives its low 5, 4 or 3 bits and each later byte adds 6: E2 80 8D becomes 2, then 0x80, then
// 0x200D.
char32_t Decode(std::string_view text, std::size_t pos, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  if (length == 1) return byte(0);
  char32_t code = byte(0) & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < length; ++i)
    code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

}  // namespace

// Returns the byte offset of each character's first byte, in rising order; empty text gives an
// empty list. The state below describes the code points already passed, so it is updated only
// after the decision on the current one.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  char32_t previous = 0;
  bool havePrevious = false;
  bool afterJoinerOnPictograph = false;  // ExtPict Extend* ZWJ just ended
  bool pictographRun = false;            // inside ExtPict Extend*
  int regionalRun = 0;                   // regional indicators in a row
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = SequenceLength(text, pos);
    if (length == 0) {
      // A stray byte is a character of its own and joins nothing.
      starts.push_back(pos);
      ++pos;
      // Forgetting the previous code point makes a combining mark after a stray byte start its own
      // character.
      havePrevious = false;
      afterJoinerOnPictograph = pictographRun = false;
      regionalRun = 0;
      continue;
    }
    const char32_t c = Decode(text, pos, length);
    bool joins = false;
    if (havePrevious) {
      if (previous == kCarriageReturn && c == kLineFeed) {
        // A Windows line ending counts as one character.
        joins = true;
      } else if (previous == kCarriageReturn || previous == kLineFeed) {
        // Must come before the mark test: a mark that follows a line break starts a new character
        // and does not attach to the break.
        joins = false;
      } else if (In(kExtend, c)) {
        // The joiner is in this table as well, so it always stays with what stands before it;
        // whether the next code point joins too is decided below.
        joins = true;
      } else if (afterJoinerOnPictograph && In(kPictographic, c)) {
        // Both sides must be pictographs: heart, U+FE0F, joiner, fire gives one start, while a
        // letter, joiner, fire gives two.
        joins = true;
      } else if (IsRegionalIndicator(c) && IsRegionalIndicator(previous) && regionalRun % 2 == 1) {
        // regionalRun still counts only the indicators before `c`, so an odd value means the
        // previous one waits for its partner. Four in a row join at the second and fourth, giving
        // two flags.
        joins = true;
      }
    }
    if (!joins) starts.push_back(pos);

    const bool pictograph = In(kPictographic, c);
    // Worked out afresh for each code point, so the flag lasts for just the next one: the second
    // pictograph must follow the joiner directly.
    afterJoinerOnPictograph = c == kJoiner && pictographRun;
    if (pictograph) {
      pictographRun = true;
    } else if (!In(kExtend, c)) {
      // Marks that are not pictographs leave the run as it was, so a variation selector may stand
      // between a pictograph and its joiner; other code points end it.
      pictographRun = false;
    }
    regionalRun = IsRegionalIndicator(c) ? regionalRun + 1 : 0;
    previous = c;
    havePrevious = true;
    pos += length;
  }
  return starts;
}

// Walks the whole text and builds the list of starts on each call, so the cost grows with the
// length.
std::size_t CountCharacters(std::string_view text) {
  return CharacterStarts(text).size();
}

// The result is a view into `text` and is valid only as long as the caller's bytes are.
std::string_view PrefixOfCharacters(std::string_view text, std::size_t count) {
  const std::vector<std::size_t> starts = CharacterStarts(text);
  // starts[count] is where the first unwanted character begins, and this test keeps that index in
  // range. For "e", U+0301, "x" the starts are 0 and 3, so a count of 1 keeps three bytes, accent
  // included.
  if (count >= starts.size()) return text;
  return text.substr(0, starts[count]);
}

}  // namespace fenomen::utf8
