#include "platform/core/Text.h"

#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void SetTextOf(ViewObject* object, const std::string& value) {
  if (object == nullptr) return;
  if (Text* text = object->Get<Text>()) text->SetText(value);
}

const char* CheckTextFont(std::string_view value) {
  return value == "regular" || value == "bold" ? nullptr : "\"regular\" or \"bold\"";
}

const char* CheckTextAlign(std::string_view value) {
  return value == "left" || value == "center" || value == "right"
             ? nullptr
             : "\"left\", \"center\" or \"right\"";
}

const char* CheckTextVAlign(std::string_view value) {
  return value == "top" || value == "middle" || value == "bottom"
             ? nullptr
             : "\"top\", \"middle\" or \"bottom\"";
}

void Text::Bind(Registry& registry) {
  registry.Add<Text>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("align", &Text::align)
      .Field("valign", &Text::valign)
      .Field("wrap", &Text::wrap)
      .Op("SetText", &Text::SetText);
}

}  // namespace fenomen
