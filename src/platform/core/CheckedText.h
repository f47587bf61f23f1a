#pragma once

#include <string>
#include <string_view>

#include "platform/core/FieldCodec.h"

namespace fenomen {

// A text field that only takes certain values from scene data (an alignment,
// a fill method, a sprite name). It is a plain std::string everywhere else, so
// the renderer and game code read and assign it like one. `Check` returns null
// for an accepted value, or what was expected.
template <const char* (*Check)(std::string_view)>
class CheckedText : public std::string {
 public:
  using std::string::string;
  using std::string::operator=;
  CheckedText() = default;
  CheckedText(std::string text) : std::string(std::move(text)) {}

  static bool Accepts(std::string_view value) { return Check(value) == nullptr; }
};

template <const char* (*Check)(std::string_view)>
struct FieldCodec<CheckedText<Check>> {
  static constexpr std::string_view kKind = "text";
  static void Read(const nlohmann::json& v, CheckedText<Check>& out, FieldContext& ctx) {
    if (!v.is_string()) {
      ctx.Fail("wrong value type: expected text, got " + std::string(JsonTypeName(v)));
    }
    const auto& value = v.get_ref<const std::string&>();
    if (const char* expected = Check(value)) {
      ctx.Fail("wrong value type: expected " + std::string(expected) + ", got \"" + value + "\"");
    }
    out = value;
  }
};

}  // namespace fenomen
