/*
 * Checks, cleans and cuts UTF-8 text by code points. SequenceLength is the strict decoder, and
 * IsValid and Sanitize walk the text with it. The other functions only tell continuation bytes
 * from the rest, so they rely on text that is already well formed.
 */
#include "platform/core/Utf8.h"

namespace fenomen::utf8 {

namespace {
bool IsContinuation(unsigned char c) {
  // Continuation bytes have the bits 10xxxxxx, 0x80 to 0xBF.
  return (c & 0xC0) == 0x80;
}
}  // namespace

std::size_t SequenceLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    // A continuation byte, or 0xF8 and above, cannot start a code point.
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length. C0 80 decodes to 0, below the 0x80 that two bytes need, and is refused.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length]) return 0;  // overlong
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  if (code > 0x10FFFF) return 0;
  return length;
}

bool IsValid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = SequenceLength(text, pos);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = SequenceLength(text, pos);
    if (n == 0) {
      // Skips one byte only, so good text after a broken lead survives: E2 41 keeps the 41.
      ++pos;
      continue;
    }
    out.append(text.substr(pos, n));
    pos += n;
  }
  return out;
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

std::string_view PrefixOfCodePoints(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) {
    // Steps over the lead byte, then its continuation bytes, so the cut never splits a code point.
    ++pos;
    while (pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos])))
      ++pos;
  }
  return text.substr(0, pos);
}

bool PopBack(std::string& text) {
  if (text.empty()) return false;
  std::size_t pos = text.size() - 1;
  // Walks back to the lead byte, so all bytes of the last code point go together.
  while (pos > 0 && IsContinuation(static_cast<unsigned char>(text[pos])))
    --pos;
  text.erase(pos);
  return true;
}

}  // namespace fenomen::utf8
