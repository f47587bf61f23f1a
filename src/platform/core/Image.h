#pragma once

#include "platform/core/Tweens.h"

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/CheckedText.h"
#include "platform/core/Math.h"

namespace fenomen {

class Registry;

// Accepted values of Image's choice fields (null = accepted).
const char* CheckImageSprite(std::string_view value);
const char* CheckImageFillMethod(std::string_view value);

enum class SpriteKind { Rect, Rounded, Circle, Emoji, Png, Svg };

// A coloured shape, emoji, PNG or SVG picture filling the object's size box,
// optionally only partly (a progress bar, a radial timer). The renderer reads
// these fields directly. An SVG is drawn at the size it is shown, its colours
// multiplied by `color` (white keeps them).
class Image : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Color color;  // white
  // "" or "rect", "rounded", "circle", "emoji:<emoji>", "png:<path under assets>",
  // "svg:<path under assets>"
  CheckedText<&CheckImageSprite> sprite;
  float cornerRadius = 24;                                  // for "rounded"
  float fillAmount = 1;                                     // 0..1
  CheckedText<& CheckImageFillMethod> fillMethod = "none";  // none|horizontal|vertical|radial
  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top, clockwise
  int fillOrigin = 0;
  bool preserveAspect = true;  // emoji, PNG and SVG keep their aspect inside the box

  void Awake() override;
  Widget WidgetKind() const override { return Widget::Image; }

  void SetFill(float amount);
  // A bad sprite name is logged and ignored.
  void SetSprite(const std::string& name);

  SpriteKind Kind() const;
  // The emoji text or the PNG or SVG path; empty for plain shapes.
  std::string_view Source() const;
};

// Tweens of the widget's colour and fill; dropped when the widget dies.
inline TweenHandle TweenColor(Tweens& tweens, Image& image, const Color& to, float duration) {
  return tweens.ToColor(
      image, [&image] { return image.color; }, [&image](const Color& c) { image.color = c; }, to,
      duration);
}
inline TweenHandle TweenFill(Tweens& tweens, Image& image, float to, float duration) {
  return tweens.To(
      image, [&image] { return image.fillAmount; }, [&image](float f) { image.SetFill(f); }, to,
      duration);
}

}  // namespace fenomen
