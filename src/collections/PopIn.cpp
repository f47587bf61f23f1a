/*
 * Plays a two-step scale animation, a near-instant shrink followed by a delayed growth with a
 * slight overshoot.
 */
#include "collections/PopIn.h"

#include "platform/core/Engine.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen::collections {

void PlayPopIn(ViewObject& object) {
  Tweens& tweens = object.GetEngine().GetTweens();
  // Tweens left from an earlier pop-in would compete with the new ones for the object's scale.
  tweens.KillTweensOf(object);
  tweens.Scale(object, 0, kSnapSeconds);
  tweens.Scale(object, 1, kGrowSeconds).SetDelay(kSnapSeconds).SetEase(Ease::OutBack);
}

}  // namespace fenomen::collections
