/*
 * Registers the countdown pin's members under string names, through which scene data fills them
 * in.
 */
#include "house/HousePin.h"

#include "platform/core/Image.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"

namespace fenomen {

// The strings are the scene data's spelling, so they must change together with it.
void HousePin::Bind(Registry& registry) {
  registry.Add<HousePin>("HousePin")
      .Field("slot", &HousePin::slot)
      .Field("duration", &HousePin::duration)
      .Field("fill", &HousePin::fill)
      .Field("text", &HousePin::text)
      .Field("light", &HousePin::light)
      .Field("button", &HousePin::button)
      .Field("effect", &HousePin::effect)
      .Field("slide", &HousePin::slide);
}

}  // namespace fenomen
