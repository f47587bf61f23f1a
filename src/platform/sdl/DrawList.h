#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace fenomen {

class Behaviour;
class Engine;

enum class DrawKind { Image, Text, Field };

// One widget to draw, with its object's world transform.
struct DrawItem {
  DrawKind kind = DrawKind::Image;
  const Behaviour* widget = nullptr;  // an Image, Text or InputField
  Vec2 position;                      // world centre, canvas units
  Vec2 scale{1, 1};                   // world scale
  float rotation = 0;                 // world rotation, degrees counter-clockwise
  Vec2 size;                          // the object's own size box
  bool greyed = false;                // its object's button is not interactable
};

// The widgets of every object active in hierarchy, in draw order (hierarchy
// order), and a signature of everything the renderer reads from them: equal
// signatures mean an identical picture, so the frame need not be redrawn.
class DrawList {
 public:
  void Build(const Engine& engine);

  const std::vector<DrawItem>& Items() const { return items_; }
  std::uint64_t Signature() const { return signature_; }

 private:
  std::vector<DrawItem> items_;
  std::uint64_t signature_ = 0;
};

}  // namespace fenomen
