#include "level/Hashtag.h"

#include <cctype>

namespace fenomen {

std::string Hashtag(const std::string& label) {
  std::string tag = "#";
  bool wordStart = true;
  for (const char c : label) {
    if (c == ' ') {
      wordStart = true;
      continue;
    }
    const bool ascii = static_cast<unsigned char>(c) < 0x80;
    tag += wordStart && ascii ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return tag;
}

}  // namespace fenomen
