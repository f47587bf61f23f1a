#include "level/TextUp.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void TextUp::Start() {
  home_ = GetObject().localPosition;
  started_ = true;
  StartRoutine(Hop());
}

void TextUp::OnEnable() {
  if (!started_) return;  // Start begins the first showing
  hop_.Kill();            // a hop cut short by the hiding would pull it off its place
  GetObject().localPosition = home_;
  StartRoutine(Hop());
}

Routine TextUp::Hop() {
  for (;;) {
    ViewObject& self = GetObject();
    hop_ = GetEngine().GetTweens().MoveLocalY(self, self.localPosition.y + step, kHopSeconds);
    co_await Seconds(kHopSeconds + kRestSeconds);
  }
}

void TextUp::Bind(Registry& registry) {
  registry.Add<TextUp>("TextUp").Field("step", &TextUp::step);
}

}  // namespace fenomen
