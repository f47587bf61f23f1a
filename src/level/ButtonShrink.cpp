/*
 * Turns a ShrinkMe call into parallel scale tweens to zero over 0.2 s; the objects are shrunk, not
 * deactivated, and an unset otherButton leaves just this one shrinking.
 */
#include "level/ButtonShrink.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void ButtonShrink::ShrinkMe() {
  Tweens& tweens = GetEngine().GetTweens();
  tweens.Scale(GetObject(), 0.0f, kSeconds);
  if (otherButton) tweens.Scale(*otherButton, 0.0f, kSeconds);
}

void ButtonShrink::Bind(Registry& registry) {
  registry.Add<ButtonShrink>("ButtonShrink")
      .Field("otherButton", &ButtonShrink::otherButton)
      .Op("ShrinkMe", &ButtonShrink::ShrinkMe);
}

}  // namespace fenomen
