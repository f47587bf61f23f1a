/*
 * Feeds short byte strings to the UTF-8 helpers, first one sequence at a time for length and
 * validity, then a mixed four-character text for counting, cutting and repairing without splitting
 * a code point.
 */
#include <gtest/gtest.h>

#include "platform/core/Utf8.h"

namespace fenomen {
namespace {

TEST(Utf8Test, AcceptsOnlyWellFormedSequences) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t length;  // of the first sequence; 0 = malformed
  };
  const Case cases[] = {
      {"ascii", "a", 1},
      {"two bytes", "ç", 2},
      {"three bytes", "€", 3},
      {"four bytes", "😀", 4},
      {"highest code point", "\xF4\x8F\xBF\xBF", 4},
      {"lone continuation", "\x80", 0},
      {"overlong slash", "\xC0\xAF", 0},
      {"overlong three bytes", "\xE0\x80\xAF", 0},
      {"surrogate", "\xED\xA0\x80", 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"cut short", "\xF0\x9F\x98", 0},
      {"lead then ascii", "\xC3(", 0},
      {"invalid lead", "\xFF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8::SequenceLength(c.bytes, 0), c.length);
    // Each row is one sequence and nothing more, so the string is valid just when that sequence
    // spans all its bytes: "\xC3(" has 2 bytes but length 0.
    EXPECT_EQ(utf8::IsValid(c.bytes), c.length == c.bytes.size());
  }
}

TEST(Utf8Test, PrefixAndPopBackKeepWholeCodePoints) {
  const std::string text = "aç€😀";
  EXPECT_EQ(utf8::CountCodePoints(text), 4u);
  EXPECT_EQ(utf8::PrefixOfCodePoints(text, 0), "");
  EXPECT_EQ(utf8::PrefixOfCodePoints(text, 2), "aç");
  EXPECT_EQ(utf8::PrefixOfCodePoints(text, 4), text);
  EXPECT_EQ(utf8::PrefixOfCodePoints(text, 9), text);
  std::string s = text;
  ASSERT_TRUE(utf8::PopBack(s));
  EXPECT_EQ(s, "aç€");
  // The literal is split because a hex escape would swallow the "a" or "b" after it as further
  // digits.
  EXPECT_EQ(utf8::Sanitize("\xFF"
                           "a\xE2\x82"
                           "b€"),
            "ab€");
}

}  // namespace
}  // namespace fenomen
