/*
 * Holds the look of an image widget and guards the values that reach it. The sprite is a single
 * string whose prefix selects the kind: Kind reads the prefix and Source returns the rest. The
 * check functions return null for an accepted value and otherwise a description of what was
 * expected, which SetSprite puts in its warning. Fill amounts pass through ClampFill both at Awake
 * and in SetFill.
 */
#include "platform/core/Image.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Utf8.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
constexpr std::string_view kEmoji = "emoji:";
constexpr std::string_view kPng = "png:";
constexpr std::string_view kSvg = "svg:";

// A picture's path stays inside the assets folder.
bool IsAssetPath(std::string_view path) {
  // Backslashes are refused because some platforms treat them as separators, which the split below
  // would not see everywhere.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
    return false;
  }
  // Whole path parts are compared, so "art/../x.png" is refused while "art/a..b.png" passes.
  for (const auto& part : std::filesystem::path(path)) {
    if (part == "..") return false;
  }
  return utf8::IsValid(path);
}
}  // namespace

const char* CheckImageSprite(std::string_view value) {
  static constexpr const char* kExpected =
      "a sprite: \"\", \"rect\", \"rounded\", \"circle\", \"emoji:<emoji>\", "
      "\"png:<path under assets>\" or \"svg:<path under assets>\"";
  // The match is exact and case-sensitive. A bare prefix such as "png:" fails further down, as its
  // path is empty.
  if (value.empty() || value == "rect" || value == "rounded" || value == "circle") return nullptr;
  if (value.starts_with(kEmoji)) {
    const auto emoji = value.substr(kEmoji.size());
    return !emoji.empty() && utf8::IsValid(emoji) ? nullptr : kExpected;
  }
  if (value.starts_with(kPng)) return IsAssetPath(value.substr(kPng.size())) ? nullptr : kExpected;
  if (value.starts_with(kSvg)) return IsAssetPath(value.substr(kSvg.size())) ? nullptr : kExpected;
  return kExpected;
}

const char* CheckImageFillMethod(std::string_view value) {
  return value == "none" || value == "horizontal" || value == "vertical" || value == "radial"
             ? nullptr
             : "\"none\", \"horizontal\", \"vertical\" or \"radial\"";
}

namespace {
// NaN reads as empty rather than poisoning the renderer's maths.
float ClampFill(float amount) {
  // The comparison is false for NaN, which therefore takes the 0 branch together with negatives:
  // 1.5 gives 1, -0.2 gives 0.
  return amount >= 0 ? std::min(amount, 1.0f) : 0.0f;
}
}  // namespace

// fillAmount is also bound as a plain field, so a value can arrive without passing through
// SetFill.
void Image::Awake() {
  fillAmount = ClampFill(fillAmount);
}

void Image::SetFill(float amount) {
  fillAmount = ClampFill(amount);
}

// The check comes before the assignment, so a bad name leaves the current sprite showing. The name
// is sanitized for the log because invalid UTF-8 may be the very reason it was refused.
void Image::SetSprite(const std::string& name) {
  if (const char* expected = CheckImageSprite(name)) {
    GetLog().Warning("{}: SetSprite(\"{}\") ignored: expected {}", GetObject().Path(),
                     utf8::Sanitize(name), expected);
    return;
  }
  sprite = name;
}

SpriteKind Image::Kind() const {
  if (sprite == "rounded") return SpriteKind::Rounded;
  if (sprite == "circle") return SpriteKind::Circle;
  if (sprite.starts_with(kEmoji)) return SpriteKind::Emoji;
  if (sprite.starts_with(kPng)) return SpriteKind::Png;
  if (sprite.starts_with(kSvg)) return SpriteKind::Svg;
  // Both "" and "rect" end up here.
  return SpriteKind::Rect;
}

std::string_view Image::Source() const {
  // Cutting a view makes no temporary string; the result points into sprite and is valid only
  // until sprite changes.
  const std::string_view s = sprite;
  if (s.starts_with(kEmoji)) return s.substr(kEmoji.size());
  if (s.starts_with(kPng)) return s.substr(kPng.size());
  if (s.starts_with(kSvg)) return s.substr(kSvg.size());
  return {};
}

void Image::Bind(Registry& registry) {
  registry.Add<Image>("Image")
      .Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("preserveAspect", &Image::preserveAspect)
      .Op("SetFill", &Image::SetFill)
      .Op("SetSprite", &Image::SetSprite);
}

}  // namespace fenomen
