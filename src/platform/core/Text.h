#pragma once

#include "platform/core/Tweens.h"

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
// reads these fields directly.
class Text : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::string text;
  CheckedText<& CheckTextFont> font = "regular";     // "regular" | "bold"
  float fontSize = 48;                               // canvas units
  Color color{0.1333f, 0.1333f, 0.1333f, 1};         // #222222
  CheckedText<& CheckTextAlign> align = "center";    // "left" | "center" | "right"
  CheckedText<& CheckTextVAlign> valign = "middle";  // "top" | "middle" | "bottom"
  bool wrap = true;                                  // wrap inside the size box

  void SetText(const std::string& value) { text = value; }
};

// Sets the text of the Text on `object`; nothing when there is none.
void SetTextOf(ViewObject* object, const std::string& value);

// Tweens of the widget's colour; dropped when the widget dies.
inline TweenHandle TweenColor(Tweens& tweens, Text& text, const Color& to, float duration) {
  return tweens.ToColor(
      text, [&text] { return text.color; }, [&text](const Color& c) { text.color = c; }, to,
      duration);
}

}  // namespace fenomen
