/*
 * Flattens the engine's enabled widgets into one ordered list and, in the same pass, folds each
 * entry into a running hash that becomes the signature. Build first gathers the widgets of an
 * object, then gives them all that object's placement, and hashes an item only once it is
 * complete. The hash depends on order, so the same widgets drawn in another order give another
 * signature.
 */
#include "platform/sdl/DrawList.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/InputField.h"
#include "platform/core/Text.h"

namespace fenomen {

namespace {

// Mixes what is drawn a word at a time (a byte at a time costs more than
// the rest of building the list).
class Hasher {
 public:
  // Multiplying carries differences only towards the high bits, so the shift brings them back down
  // before the next word is mixed in.
  void Word(std::uint64_t v) {
    h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  void Float(float v) { Word(std::bit_cast<std::uint32_t>(v)); }
  void Floats(float a, float b) {
    Word((std::uint64_t{std::bit_cast<std::uint32_t>(a)} << 32) | std::bit_cast<std::uint32_t>(b));
  }
  template <typename T>
  void Value(const T& v) {
    static_assert(sizeof(T) <= sizeof(std::uint64_t));
    // Zeroed first, so the bytes that a smaller value leaves unwritten do not vary.
    std::uint64_t w = 0;
    std::memcpy(&w, &v, sizeof v);
    Word(w);
  }
  void Text(std::string_view s) {
    Word(s.size());
    // std::hash is only sure to repeat within one run of the program, so signatures cannot be
    // stored and compared with those of a later run.
    Word(std::hash<std::string_view>{}(s));
  }
  void Colour(const Color& c) {
    Floats(c.r, c.g);
    Floats(c.b, c.a);
  }
  std::uint64_t Get() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

// A property the renderer starts to read has to be mixed in here too, or changing it leaves the
// signature equal and the old picture stays.
void HashItem(Hasher& h, const DrawItem& item) {
  h.Value(item.widget);
  h.Word(static_cast<std::uint64_t>(item.kind) | (std::uint64_t{item.greyed} << 8));
  h.Floats(item.position.x, item.position.y);
  h.Floats(item.scale.x, item.scale.y);
  h.Floats(item.size.x, item.size.y);
  h.Float(item.rotation);
  // The casts below rely on Build having taken the kind from this same widget's WidgetKind().
  switch (item.kind) {
    case DrawKind::Image: {
      const auto& i = static_cast<const Image&>(*item.widget);
      h.Colour(i.color);
      h.Text(i.sprite);
      h.Floats(i.cornerRadius, i.fillAmount);
      h.Text(i.fillMethod);
      // The cast to 32 bits keeps the origin clear of bit 32, which holds preserveAspect.
      h.Word(static_cast<std::uint32_t>(i.fillOrigin) | (std::uint64_t{i.preserveAspect} << 32));
      break;
    }
    case DrawKind::Text: {
      const auto& t = static_cast<const Text&>(*item.widget);
      h.Text(t.Shown());
      h.Text(t.font);
      h.Colour(t.color);
      h.Text(t.align);
      h.Text(t.valign);
      h.Word(std::uint64_t{std::bit_cast<std::uint32_t>(t.fontSize)} |
             (std::uint64_t{t.wrap} << 32));
      break;
    }
    case DrawKind::Field: {
      const auto& f = static_cast<const InputField&>(*item.widget);
      h.Text(f.text);
      h.Text(f.placeholder);
      h.Colour(f.color);
      h.Colour(f.placeholderColor);
      h.Word(std::uint64_t{std::bit_cast<std::uint32_t>(f.fontSize)} |
             (std::uint64_t{f.focused} << 32));
      break;
    }
  }
}

// Where an object is drawn: its world placement, pressed in around the
// centre of each pressed button it belongs to (the innermost first).
void DrawnPlacement(const ViewObject& o, Vec2& position, Vec2& scale) {
  // With a button centred at x 100 and a drawScale of 0.9, a label at x 120 is drawn at 118 and at
  // 0.9 of its scale. For the object itself the offset from the centre is zero, so only its scale
  // changes.
  for (const ViewObject* a = &o; a != nullptr; a = a->Parent()) {
    if (a->drawScale == 1) continue;
    const Vec2 centre = a->WorldPosition();
    position = centre + (position - centre) * a->drawScale;
    scale = scale * a->drawScale;
  }
}

}  // namespace

void DrawList::Build(const Engine& engine) {
  items_.clear();
  Hasher h;
  engine.VisitDrawOrder([&](ViewObject& o) {
    const std::size_t first = items_.size();
    for (const auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      DrawItem item;
      item.widget = c.get();
      switch (c->WidgetKind()) {
        case Behaviour::Widget::Image:
          item.kind = DrawKind::Image;
          break;
        case Behaviour::Widget::Text:
          item.kind = DrawKind::Text;
          break;
        case Behaviour::Widget::Field:
          item.kind = DrawKind::Field;
          break;
        case Behaviour::Widget::None:
          continue;
      }
      items_.push_back(item);
    }
    // An object that added no items needs no placement, which spares the walk up its parents.
    if (items_.size() == first) return true;
    const Button* button = o.Get<Button>();
    const bool greyed = button != nullptr && !button->interactable;
    Vec2 position = o.WorldPosition();
    Vec2 scale = o.WorldScale();
    DrawnPlacement(o, position, scale);
    const float rotation = o.WorldRotation();
    for (std::size_t i = first; i < items_.size(); ++i) {
      DrawItem& item = items_[i];
      item.position = position;
      item.scale = scale;
      item.rotation = rotation;
      item.size = o.size;
      item.greyed = greyed;
      HashItem(h, item);
    }
    return true;
  });
  signature_ = h.Get();
}

}  // namespace fenomen
