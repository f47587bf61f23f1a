#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fenomen::utf8 {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.

// Length in bytes of the well-formed code point starting at `pos`, or 0 when
// the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t pos);
bool IsValid(std::string_view text);
// The text with every malformed byte dropped; well-formed code points stay.
std::string Sanitize(std::string_view text);
// Number of code points in well-formed text.
std::size_t CountCodePoints(std::string_view text);
// The longest prefix of well-formed text holding at most `count` code points.
std::string_view PrefixOfCodePoints(std::string_view text, std::size_t count);
// Removes the last code point of well-formed text; false when it was empty.
bool PopBack(std::string& text);

}  // namespace fenomen::utf8
