/*
 * Checks the tag that a choice label turns into: the words are joined with their first letters
 * raised, a hyphen starts a new word, and an apostrophe or exclamation mark drops out.
 */
#include "level/Hashtag.h"

#include <gtest/gtest.h>

#include <string>

namespace fenomen {
namespace {

TEST(HashtagTest, ALabelTrendsAsOneTagThatAHyphenOrAnApostropheDoesNotCut) {
  const struct {
    const char* label;
    const char* tag;
  } cases[] = {
      {"Sun dress", "#SunDress"},
      {"Glam make-up", "#GlamMakeUp"},
      {"Grandma's pasta", "#GrandmasPasta"},
      {"Jump!", "#Jump"},
      {"Ice-blue gown", "#IceBlueGown"},
      {"Vestido de verão", "#VestidoDeVerão"},  // letters past ASCII stay as they are
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hashtag(c.label), c.tag) << c.label;
}

}  // namespace
}  // namespace fenomen
