#include "level/Hashtag.h"

#include <cctype>

namespace fenomen {

std::string Hashtag(const std::string& label) {
  std::string tag = "#";
  bool wordStart = true;
  for (const char c : label) {
    // A hashtag ends at a space or a hyphen, so both start a new word; an
    // apostrophe or a stop would end it, so they are left out.
    if (c == ' ' || c == '-') {
      wordStart = true;
      continue;
    }
    const bool ascii = static_cast<unsigned char>(c) < 0x80;
    if (ascii && std::ispunct(static_cast<unsigned char>(c))) continue;
    tag += wordStart && ascii ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return tag;
}

}  // namespace fenomen
