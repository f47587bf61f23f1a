/*
 * Runs one endless routine that lifts the object by step and then rests.
 */
#include "level/TextUp.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void TextUp::Start() {
  StartRoutine(Hop());
}

Routine TextUp::Hop() {
  for (;;) {
    ViewObject& self = GetObject();
    // The target is measured from the current height; the 0.2 s hop fits inside the 1 s rest.
    GetEngine().GetTweens().MoveLocalY(self, self.localPosition.y + step, kHopSeconds);
    co_await Seconds(kRestSeconds);
  }
}

void TextUp::Bind(Registry& registry) {
  registry.Add<TextUp>("TextUp").Field("step", &TextUp::step);
}

}  // namespace fenomen
