/*
 * Start launches three independent Count routines, one per text, whose differing step ranges and
 * pauses make the numbers climb at different speeds.
 */
#include "level/TiktokPanel.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"

namespace fenomen {

void TiktokPanel::Start() {
  StartRoutine(Count(text1, 100, 1000, 0.1));
  StartRoutine(Count(text2, 50, 300, 0.2));
  StartRoutine(Count(text3, 5, 150, 0.3));
}

Routine TiktokPanel::Count(Ref<Text> text, int minStep, int maxStep, double pause) {
  co_await NextFrame();
  Random& random = GetEngine().GetRandom();
  const int target = random.Range(kMinTarget, kMaxTarget);
  int value = 0;
  // The last step may overshoot: with a target of 100000, 99900 plus 600 shows 100500.
  while (value < target) {
    value += random.Range(minStep, maxStep);
    co_await Seconds(pause);
    // Looked up after the pause, as the text may be gone by then; counting continues without it.
    if (Text* shown = text.Get()) shown->SetText(fmt::format("{}", value));
    co_await NextFrame();
  }
}

void TiktokPanel::Bind(Registry& registry) {
  registry.Add<TiktokPanel>("TiktokPanel")
      .Field("text1", &TiktokPanel::text1)
      .Field("text2", &TiktokPanel::text2)
      .Field("text3", &TiktokPanel::text3);
}

}  // namespace fenomen
