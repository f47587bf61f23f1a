/*
 * Animates a level road up to the stored level's place in its block. OnEnable works out that place
 * and starts StartFill, which grows the line, tints the circles, sets the glow and the marker and
 * then moves the flag, with waits between the steps. OnDisable takes the line, the glow and the
 * markers back, so that the next showing can play from the start.
 */
#include "progression/Road.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "progression/ProgressionRules.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

constexpr int kCircles = 10;
constexpr float kColorSeconds = 0.1f;
constexpr double kCircleStep = 0.02;
constexpr float kFlagSeconds = 0.2f;
constexpr float kFlagUp = 30;
constexpr float kFlagDown = -30;

// Gives null for an empty reference, a missing child 0 or a child without an Image, so callers
// need a single test.
Image* CircleImage(const Ref<ViewObject>& circle) {
  ViewObject* part = circle ? circle->Child(0) : nullptr;
  return part != nullptr ? part->Get<Image>() : nullptr;
}

}  // namespace

void Road::OnEnable() {
  currentLevel = progression::RoadPlaceFor(keys::CurrentLevel.Get(Store()));
  StartRoutine(StartFill());
}

Routine Road::StartFill() {
  levelGo = static_cast<float>(currentLevel) / 10.0f;
  co_await NextFrame();
  // At place 3 the line grows until its scale is above 0.3, so it may end up to one step beyond
  // the mark.
  while (barFill && barFill->localScale.x <= levelGo) {
    // A road with no growth set reaches its place at once.
    const float step = fillAmount > 0 ? fillAmount : levelGo + 1;
    // When fillAmount is zero or negative, the step of levelGo + 1 carries a line starting at 0
    // past the limit in one pass; otherwise the loop would not end.
    barFill->localScale = {barFill->localScale.x + step, kFillHeight};
    co_await NextFrame();
  }
  Tweens& tweens = GetEngine().GetTweens();
  const int passed = std::min(currentLevel, static_cast<int>(circs.size()));
  for (int i = 0; i < passed; ++i) {
    if (Image* image = CircleImage(circs[static_cast<std::size_t>(i)])) {
      TweenColor(tweens, *image, colorBar, kColorSeconds);
    }
    co_await Seconds(kCircleStep);
  }
  // Places count from 1 and circles from 0: at place 4 the glow is on index 3, and index 4 below
  // is the next level's circle.
  SetCircleChild(currentLevel - 1, 1, true);
  // At place 10 the block is finished, so no next circle is marked.
  if (currentLevel <= 9) {
    int next = currentLevel;
    const auto at = static_cast<std::size_t>(next);
    // A circle tagged "Ghost" is passed over: at place 4, with index 4 tagged, the marker goes to
    // index 5.
    if (at < circs.size() && circs[at] && circs[at]->CompareTag("Ghost")) ++next;
    SetCircleChild(next, 2, true);
  }
  if (flag) tweens.MoveLocalY(*flag, kFlagUp, kFlagSeconds);
}

void Road::OnDisable() {
  // StartFill grows the line from whatever scale it finds, so without this reset a lower place
  // would keep the longer line.
  if (barFill) barFill->localScale.x = 0;
  Tweens& tweens = GetEngine().GetTweens();
  for (int i = 0; i < kCircles && i < static_cast<int>(circs.size()); ++i) {
    if (Image* image = CircleImage(circs[static_cast<std::size_t>(i)])) {
      TweenColor(tweens, *image, Color{}, kColorSeconds);
    }
    if (flag) tweens.MoveLocalY(*flag, kFlagDown, kFlagSeconds);
    SetCircleChild(i, 1, false);
    SetCircleChild(i, 2, false);
  }
}

// Ignores an index outside the list and an absent circle or child, so StartFill can pass a
// computed index without checking it.
void Road::SetCircleChild(int circle, int child, bool shown) {
  if (circle < 0 || circle >= static_cast<int>(circs.size())) return;
  const Ref<ViewObject>& c = circs[static_cast<std::size_t>(circle)];
  if (ViewObject* part = c ? c->Child(child) : nullptr) part->SetActive(shown);
}

void Road::Bind(Registry& registry) {
  registry.Add<Road>("Road")
      .Field("circs", &Road::circs)
      .Field("colorBar", &Road::colorBar)
      .Field("barFill", &Road::barFill)
      .Field("fillAmount", &Road::fillAmount)
      .Field("flag", &Road::flag);
}

}  // namespace fenomen
