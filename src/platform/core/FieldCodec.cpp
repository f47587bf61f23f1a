#include "platform/core/FieldCodec.h"

#include <cstdlib>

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
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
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
      if (!value[i].is_number()) return false;
      const float v = value[i].get<float>();
      if (v < 0 || v > 1) return false;
      parts[i] = v;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  return false;
}

}  // namespace fenomen
