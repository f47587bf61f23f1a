#pragma once

#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/core/TweenHandle.h"

namespace fenomen {

class Tweens;
class ViewObject;

// How a pointer (the hand that shows where to tap) moves.
enum class Anim { ScaleYoyo = 0, UpDown = 1, Move = 2, Scale = 3 };

// Scene data names the kind: "ScaleYoyo", "UpDown", "Move" or "Scale".
template <>
struct FieldCodec<Anim> {
  static constexpr std::string_view kKind = "pointer animation";
  static void Read(const nlohmann::json& v, Anim& out, FieldContext& ctx);
};

// The animation settings the pointer behaviours share, and the one place
// that plays them (linear; "forever" is endless back and forth):
//   ScaleYoyo  uniform scale to scaleAmount over tweenTime, forever
//   UpDown     move by moveAmount over moveTime, forever
//   Move       move once by moveMAmount over moveMTime
//   Scale      scale once to the current scale + scaleAmount2 over tweenTime2
struct PointerMotion {
  Anim anim = Anim::ScaleYoyo;
  float scaleAmount = 0;
  float tweenTime = 0;
  float scaleAmount2 = 0;
  float tweenTime2 = 0;
  Vec2 moveAmount;
  float moveTime = 0;
  Vec2 moveMAmount;
  float moveMTime = 0;

  TweenHandle Play(Tweens& tweens, ViewObject& object) const;

  // Binds the settings as fields of behaviour T (which derives from this).
  template <typename T>
  static void BindFields(TypeBuilder<T>& type) {
    type.Field("anim", static_cast<Anim T::*>(&PointerMotion::anim))
        .Field("scaleAmount", static_cast<float T::*>(&PointerMotion::scaleAmount))
        .Field("tweenTime", static_cast<float T::*>(&PointerMotion::tweenTime))
        .Field("scaleAmount2", static_cast<float T::*>(&PointerMotion::scaleAmount2))
        .Field("tweenTime2", static_cast<float T::*>(&PointerMotion::tweenTime2))
        .Field("moveAmount", static_cast<Vec2 T::*>(&PointerMotion::moveAmount))
        .Field("moveTime", static_cast<float T::*>(&PointerMotion::moveTime))
        .Field("moveMAmount", static_cast<Vec2 T::*>(&PointerMotion::moveMAmount))
        .Field("moveMTime", static_cast<float T::*>(&PointerMotion::moveMTime));
  }
};

}  // namespace fenomen
