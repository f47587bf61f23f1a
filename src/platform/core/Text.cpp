/*
 * Keeps a text widget's string in step with its text id. SetTextId stores the id and arguments,
 * and Resolve turns them into `text` through the language service. The free functions reach the
 * widget through its object.
 */
#include "platform/core/Text.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

void Text::SetTextId(std::string id, nlohmann::json arguments) {
  textId = std::move(id);
  args = std::move(arguments);
  Resolve();
}

// Overwrites `text`, so on a later call the fallback handed to Say is the result of the previous
// lookup.
void Text::Resolve() {
  if (textId.empty()) return;
  // An id no table knows keeps the text the data gave (a scene made for a
  // test), else shows the id.
  text = GetEngine().Services().Languages().Say(textId, args, text);
}

void SetTextIdOf(ViewObject* object, std::string id, nlohmann::json arguments) {
  if (object == nullptr) return;
  if (Text* text = object->Get<Text>()) text->SetTextId(std::move(id), std::move(arguments));
}

void SetTextOf(ViewObject* object, const std::string& value) {
  if (object == nullptr) return;
  if (Text* text = object->Get<Text>()) text->SetText(value);
}

// For any other value the result lists the accepted ones; matching is exact, case included.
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

// The SetTextId op is a lambda because a member pointer would not carry the default argument.
// Calling it therefore resets `args` to an empty object.
void Text::Bind(Registry& registry) {
  registry.Add<Text>("Text")
      .Field("textId", &Text::textId)
      .Field("args", &Text::args)
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("align", &Text::align)
      .Field("valign", &Text::valign)
      .Field("wrap", &Text::wrap)
      .Op("SetText", &Text::SetText)
      .Op("SetTextId", [](Text& t, const std::string& id) { t.SetTextId(id); });
}

}  // namespace fenomen
