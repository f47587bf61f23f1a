/*
 * Turns the shared pointer settings into one linear tween, chosen by anim, and reads the kind's
 * name from scene data. Play takes the object's position or scale at the moment of the call, so
 * the relative kinds depend on where the object is then.
 */
#include "level/PointerMotion.h"

#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void FieldCodec<Anim>::Read(const nlohmann::json& v, Anim& out, FieldContext& ctx) {
  static constexpr std::pair<std::string_view, Anim> kNames[] = {{"ScaleYoyo", Anim::ScaleYoyo},
                                                                 {"UpDown", Anim::UpDown},
                                                                 {"Move", Anim::Move},
                                                                 {"Scale", Anim::Scale}};
  // A value that is no string and an unknown name both fall through to Fail, with out left
  // untouched.
  if (v.is_string()) {
    for (const auto& [name, anim] : kNames) {
      if (v.get<std::string>() == name) {
        out = anim;
        return;
      }
    }
  }
  ctx.Fail("wrong value: expected \"ScaleYoyo\", \"UpDown\", \"Move\" or \"Scale\", got " +
           JsonSnippet(v));
}

TweenHandle PointerMotion::Play(Tweens& tweens, ViewObject& object) const {
  // The start for both moves: from (10, 20), a moveAmount of (0, 30) swings between y 20 and 50.
  const Vec2 at = object.localPosition;
  switch (anim) {
    case Anim::ScaleYoyo:
      return tweens.Scale(object, scaleAmount, tweenTime)
          .SetEase(Ease::Linear)
          .SetLoops(-1, LoopType::Yoyo);
    case Anim::UpDown:
      return tweens.MoveLocal(object, {at.x + moveAmount.x, at.y + moveAmount.y}, moveTime)
          .SetEase(Ease::Linear)
          .SetLoops(-1, LoopType::Yoyo);
    case Anim::Move:
      return tweens.MoveLocal(object, {at.x + moveMAmount.x, at.y + moveMAmount.y}, moveMTime)
          .SetEase(Ease::Linear);
    case Anim::Scale: {
      // Added, not multiplied: scale 1 with scaleAmount2 0.2 ends at 1.2, and a second play from
      // there at 1.4.
      const Vec2 scale = object.localScale;
      return tweens.Scale(object, Vec2{scale.x + scaleAmount2, scale.y + scaleAmount2}, tweenTime2)
          .SetEase(Ease::Linear);
    }
  }
  return {};
}

}  // namespace fenomen
