#pragma once

#include <string_view>

#include "platform/core/FieldCodec.h"

namespace fenomen {

// Easing curves for tweens (tweeny's Penner curves). Every tween uses
// kDefaultEase unless told otherwise.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease of a tween that sets none: a quick start that settles softly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1. Exactly 0 at t <= 0 and exactly 1 at t >= 1
// (tweeny's expo curves stop a hair short); Back and Elastic overshoot between.
float EaseValue(Ease ease, float t);

// "OutQuad" and so on, as the enum is spelled.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

// An ease field in scene data: "ease": "OutBack".
template <>
struct FieldCodec<Ease> {
  static constexpr std::string_view kKind = "ease";
  static void Read(const nlohmann::json& v, Ease& out, FieldContext& ctx);
};

}  // namespace fenomen
