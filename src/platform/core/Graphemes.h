#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace fenomen::utf8 {

// Characters as a player sees them (grapheme clusters): a letter with its
// accents, an emoji with its skin tone or variation selector, a joined emoji
// sequence (👨‍👩‍👧‍👦), a flag of two regional indicators. The rules follow
// the Unicode ones for the scripts and emoji the game shows; text that is
// not well-formed counts byte by byte.

// Byte offsets where each character of `text` starts.
std::vector<std::size_t> CharacterStarts(std::string_view text);
std::size_t CountCharacters(std::string_view text);
// The longest prefix holding at most `count` characters, never cutting one.
std::string_view PrefixOfCharacters(std::string_view text, std::size_t count);

}  // namespace fenomen::utf8
