#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Image;
class Registry;
class Text;
class ViewObject;

// The scene's side of one countdown pin: its slot (1 to 9), its countdown
// length and its parts. The house manager runs the countdown; a pin only
// says where it is drawn.
class HousePin : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::int32_t slot = 0;
  std::int32_t duration = 0;  // seconds
  Ref<Image> fill;            // the progress ring
  Ref<Text> text;             // the time left
  Ref<ViewObject> light;      // the glow while the reward is ready
  Ref<ViewObject> button;     // the collect button
  Ref<ViewObject> effect;     // the collect effect
  Ref<ViewObject> slide;      // the sliding reward text
};

}  // namespace fenomen
