/*
 * Starts the motion once, at Start: with isMultiple off it plays the kind set through
 * PointerMotion, with it on it fires the listed calls in order without waiting between them, so an
 * empty list starts nothing.
 */
#include "level/DotAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void DotAnimation::Start() {
  if (isMultiple) {
    for (const Call& call : multipleAnim)
      call.Invoke(GetEngine());
  } else {
    AnimStates();
  }
}

void DotAnimation::OnDestroy() {
  multipleAnim.clear();
}

void DotAnimation::AnimStates() {
  Play(GetEngine().GetTweens(), GetObject());
}

void DotAnimation::Bind(Registry& registry) {
  auto type = registry.Add<DotAnimation>("DotAnimation");
  PointerMotion::BindFields(type);
  type.Field("multipleAnim", &DotAnimation::multipleAnim)
      .Field("isMultiple", &DotAnimation::isMultiple)
      .Op("AnimStates", &DotAnimation::AnimStates);
}

}  // namespace fenomen
