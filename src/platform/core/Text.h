#pragma once

#include "platform/core/Tweens.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/CheckedText.h"
#include "platform/core/Math.h"

namespace fenomen {

class Registry;

// Accepted values of Text's choice fields (null = accepted).
const char* CheckTextFont(std::string_view value);
const char* CheckTextAlign(std::string_view value);
const char* CheckTextVAlign(std::string_view value);

// A line or block of text drawn inside the object's size box. The renderer
// reads these fields directly, and draws Shown() rather than `text`.
//
// A text with a `textId` shows that id's text in the selected language,
// its placeholders filled from `args`; it is looked up when the object
// wakes and again whenever the language changes. SetText (numbers,
// handles) drops the id.
class Text : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void Awake() override { Resolve(); }
  Widget WidgetKind() const override { return Widget::Text; }

  std::string textId;
  nlohmann::json args = nlohmann::json::object();
  std::string text;
  CheckedText<& CheckTextFont> font = "regular";     // "regular" | "bold"
  float fontSize = 48;                               // canvas units
  Color color{0.1333f, 0.1333f, 0.1333f, 1};         // #222222
  CheckedText<& CheckTextAlign> align = "center";    // "left" | "center" | "right"
  CheckedText<& CheckTextVAlign> valign = "middle";  // "top" | "middle" | "bottom"
  bool wrap = true;                                  // wrap inside the size box

  void SetText(const std::string& value) {
    textId.clear();
    text = value;
  }
  // Shows the text of `id` and keeps it (and its arguments) for a change of
  // language.
  void SetTextId(std::string id, nlohmann::json arguments = nlohmann::json::object());
  // Looks the id up again in the selected language; nothing without an id.
  void Resolve();

  // What is drawn: `text`, unless something shows a passing value in its
  // place for a while (a counter on its way to the number in `text`).
  const std::string& Shown() const { return passing_ ? *passing_ : text; }
  void ShowPassing(std::string value) { passing_ = std::move(value); }
  void ShowText() { passing_.reset(); }

 private:
  std::optional<std::string> passing_;
};

// Sets the text of the Text on `object`; nothing when there is none.
void SetTextOf(ViewObject* object, const std::string& value);
// Sets the text id of the Text on `object`; nothing when there is none.
void SetTextIdOf(ViewObject* object, std::string id,
                 nlohmann::json arguments = nlohmann::json::object());

// Tweens of the widget's colour; dropped when the widget dies.
inline TweenHandle TweenColor(Tweens& tweens, Text& text, const Color& to, float duration) {
  return tweens.ToColor(
      text, [&text] { return text.color; }, [&text](const Color& c) { text.color = c; }, to,
      duration);
}

}  // namespace fenomen
