#include "platform/core/WebOpener.h"

#include <cctype>

namespace fenomen {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

// Printable ASCII, without what could break out of an argument or a quoted
// string somewhere down the line.
bool IsPathChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b <= 0x20 || b >= 0x7F) return false;
  return c != '"' && c != '\'' && c != '`' && c != '\\';
}

}  // namespace

bool IsSafeWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;  // also refuses a leading '-', which a program could read as an option
  }
  std::size_t pos = 0;
  while (pos < rest.size() && IsHostChar(rest[pos]))
    ++pos;
  const std::string_view host = rest.substr(0, pos);
  if (host.empty() || host.front() == '-' || host.front() == '.') return false;
  if (pos < rest.size() && rest[pos] == ':') {
    const std::size_t start = ++pos;
    while (pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9')
      ++pos;
    if (pos == start || pos - start > 5) return false;
  }
  if (pos == rest.size()) return true;
  // After the host only a path, a query or a fragment.
  if (rest[pos] != '/' && rest[pos] != '?' && rest[pos] != '#') return false;
  for (; pos < rest.size(); ++pos) {
    if (!IsPathChar(rest[pos])) return false;
  }
  return true;
}

}  // namespace fenomen
