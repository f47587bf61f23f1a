/*
 * Animates a gift bar from its current fill towards the fraction of the follower range already
 * covered. OnEnable re-arms the once flag and starts Fill, which compares the image with
 * CalculateFill on every pass until its time is up. Fill starts Full when the level passes 0.98,
 * and clears the flag so that later steps do not start it again.
 */
#include "progression/MiniBarManager.h"

#include <algorithm>
#include <cmath>

#include "followers/Follower.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"
#include "progression/ProgressionRules.h"

namespace fenomen {

namespace {

// The fill after one step, kept to four decimals so twenty-five steps make
// exactly 0.5 and never stop just short of a round target.
float StepUp(float fill) {
  return std::round((fill + MiniBarManager::kStep) * 10000.0f) / 10000.0f;
}

}  // namespace

void MiniBarManager::OnEnable() {
  once = true;
  StartRoutine(Fill());
}

float MiniBarManager::CalculateFill(float min, float max) const {
  const float followers = Follower::LiveCount(Store());
  // An empty or reversed range has no usable width to divide by, so the bar is simply full from
  // max up and empty below it.
  if (!(max > min)) return followers >= max ? 1.0f : 0.0f;
  // With limits 15000 and 50000, 32500 followers give 17500 / 35000 = 0.5.
  const float fill = (followers - min) / (max - min);
  return std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
}

Routine MiniBarManager::Fill() {
  co_await Seconds(kStartDelay);
  // Taken after the start delay, so the delay does not eat into the filling time.
  const double deadline = GetTime().time + kFillSeconds;
  while (GetTime().time < deadline) {
    Image* image = imageFill.Get();
    // The target is worked out again on each pass, so followers gained meanwhile still count. A
    // step may overshoot it: from 0.49 towards 0.5 the fill lands on 0.51.
    if (image != nullptr && image->fillAmount < CalculateFill(minValue, maxValue)) {
      image->SetFill(StepUp(image->fillAmount));
      if (Text* text = textPercent.Get()) {
        text->SetText(progression::PercentText(image->fillAmount));
      }
      // Steps from 0 land on 0.98, which does not pass this strict test; the following step to 1
      // does.
      if (image->fillAmount > 0.98f && once) {
        StartRoutine(Full());
        once = false;
      }
      // Together with the wait at the loop's end this makes a step last two frames, while a pass
      // without a step lasts one.
      co_await NextFrame();
    }
    co_await NextFrame();
  }
  co_await NextFrame();
}

Routine MiniBarManager::Full() {
  if (Image* image = imageFill.Get()) image->SetFill(1);
  if (Text* text = textPercent.Get()) text->SetText(progression::FullPercentText());
  if (Animator* gift = giftAnim.Get()) gift->Play("GiftGoNewProgress");
  co_await Seconds(kMarkerDelay);
  if (effectCaution) effectCaution->SetActive(true);
  if (ViewObject* caution = GetEngine().FindWithTag("Caution")) {
    if (ViewObject* marker = caution->Child(1)) marker->SetActive(true);
  }
}

void MiniBarManager::Bind(Registry& registry) {
  registry.Add<MiniBarManager>("MiniBarManager")
      .Field("minValue", &MiniBarManager::minValue)
      .Field("maxValue", &MiniBarManager::maxValue)
      .Field("imageFill", &MiniBarManager::imageFill)
      .Field("textPercent", &MiniBarManager::textPercent)
      .Field("giftAnim", &MiniBarManager::giftAnim)
      .Field("effectCaution", &MiniBarManager::effectCaution);
}

}  // namespace fenomen
