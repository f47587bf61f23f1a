#include "platform/sdl/DrawList.h"

#include <string_view>

#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/InputField.h"
#include "platform/core/Text.h"

namespace fenomen {

namespace {

// FNV-1a over the bytes of what is drawn.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(std::string_view s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  void Colour(const Color& c) {
    Value(c.r);
    Value(c.g);
    Value(c.b);
    Value(c.a);
  }
  std::uint64_t Get() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

void HashItem(Hasher& h, const DrawItem& item) {
  h.Value(item.kind);
  h.Value(item.widget);
  h.Value(item.position.x);
  h.Value(item.position.y);
  h.Value(item.scale.x);
  h.Value(item.scale.y);
  h.Value(item.rotation);
  h.Value(item.size.x);
  h.Value(item.size.y);
  h.Value(item.greyed);
  switch (item.kind) {
    case DrawKind::Image: {
      const auto& i = static_cast<const Image&>(*item.widget);
      h.Colour(i.color);
      h.Text(i.sprite);
      h.Value(i.cornerRadius);
      h.Value(i.fillAmount);
      h.Text(i.fillMethod);
      h.Value(i.fillOrigin);
      h.Value(i.preserveAspect);
      break;
    }
    case DrawKind::Text: {
      const auto& t = static_cast<const Text&>(*item.widget);
      h.Text(t.text);
      h.Text(t.font);
      h.Value(t.fontSize);
      h.Colour(t.color);
      h.Text(t.align);
      h.Text(t.valign);
      h.Value(t.wrap);
      break;
    }
    case DrawKind::Field: {
      const auto& f = static_cast<const InputField&>(*item.widget);
      h.Text(f.text);
      h.Text(f.placeholder);
      h.Value(f.fontSize);
      h.Colour(f.color);
      h.Colour(f.placeholderColor);
      h.Value(f.focused);
      break;
    }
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
      if (dynamic_cast<const Image*>(item.widget) != nullptr) {
        item.kind = DrawKind::Image;
      } else if (dynamic_cast<const Text*>(item.widget) != nullptr) {
        item.kind = DrawKind::Text;
      } else if (dynamic_cast<const InputField*>(item.widget) != nullptr) {
        item.kind = DrawKind::Field;
      } else {
        continue;
      }
      items_.push_back(item);
    }
    if (items_.size() == first) return true;
    const Button* button = o.Get<Button>();
    const bool greyed = button != nullptr && !button->interactable;
    const Vec2 position = o.WorldPosition();
    const Vec2 scale = o.WorldScale();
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
