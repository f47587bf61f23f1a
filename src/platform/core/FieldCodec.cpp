/*
 * Reads JSON values into engine types and describes rejected values for error messages. The
 * parsers report failure by returning false and write `out` only once the whole value has been
 * accepted, so a caller keeps its old value on bad input. The field codecs turn that false into a
 * load error, with JsonTypeName or JsonSnippet supplying the text in many of the messages.
 */
#include "platform/core/FieldCodec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace fenomen {

std::string_view JsonTypeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "int";
    case nlohmann::json::value_t::number_float:
      return "number";
    case nlohmann::json::value_t::string:
      return "text";
    case nlohmann::json::value_t::array:
      return "list";
    case nlohmann::json::value_t::object:
      return "object";
    default:
      return "other";
  }
}

namespace {
// Takes upper and lower case digits; -1 marks anything else, which ParseColor checks before it
// combines the pair.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ParseColor(const nlohmann::json& value, Color& out) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // '#' plus three or four pairs of digits; this also rejects the empty string before s[0] is
    // read.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    // `i` is the index just before each pair: "#ff8000" reads pairs at 1, 3 and 5, giving 1,
    // 128/255 and 0, and alpha keeps its preset 1.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = HexDigit(s[i + 1]);
      const int lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      float v = 0;
      if (!JsonToFloat(value[i], v)) return false;
      if (v < 0 || v > 1) return false;
      parts[i] = v;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  return false;
}

bool JsonToFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  // Tested as a double, because converting a value beyond the float range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool JsonToInt32(const nlohmann::json& value, std::int32_t& out) {
  // Unsigned values go first: is_number_integer() is true for them too, and reading a huge one as
  // int64 would wrap to a negative number.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  if (!value.is_number_integer()) return false;
  const auto wide = value.get<std::int64_t>();
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(wide);
  return true;
}

std::string JsonSnippet(const nlohmann::json& value) {
  constexpr std::size_t kMax = 80;
  // Replace, not throw: a message must never fail on a bad byte.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kMax) {
    // text[cut] is the first byte dropped. If a three-byte character fills bytes 79 to 81, byte 80
    // is a continuation byte, so the cut moves back to 79 and the whole character goes.
    std::size_t cut = kMax;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

}  // namespace fenomen
