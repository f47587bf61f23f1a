/*
 * Maps each ease to its name and its tweeny curve through one table, which serves evaluation,
 * naming and parsing alike. The table is indexed by the enum's value, and compile-time checks hold
 * the two in step. Scene data comes in through the field codec, which uses the same name lookup.
 */
#include "platform/core/Ease.h"

#include <tweeny/easing.h>
#include <array>
#include <string>

namespace fenomen {

namespace {

using E = tweeny::easing;

// One row of the table; `run` takes progress and returns eased progress, both on a scale from 0 to
// 1.
struct EaseEntry {
  Ease ease;
  std::string_view name;
  float (*run)(float);
};

// Fixes tweeny's start and end at 0 and 1, which gives every curve the same plain function type
// and lets the table store a pointer to it.
template <typename Curve>
float Run(float t) {
  return Curve::run(t, 0.0f, 1.0f);
}

// In the enum's order, so the table can be indexed by the enum.
constexpr std::array<EaseEntry, 31> kEases = {{
    {Ease::Linear, "Linear", &Run<E::linearEasing>},
    {Ease::InQuad, "InQuad", &Run<E::quadraticInEasing>},
    {Ease::OutQuad, "OutQuad", &Run<E::quadraticOutEasing>},
    {Ease::InOutQuad, "InOutQuad", &Run<E::quadraticInOutEasing>},
    {Ease::InCubic, "InCubic", &Run<E::cubicInEasing>},
    {Ease::OutCubic, "OutCubic", &Run<E::cubicOutEasing>},
    {Ease::InOutCubic, "InOutCubic", &Run<E::cubicInOutEasing>},
    {Ease::InQuart, "InQuart", &Run<E::quarticInEasing>},
    {Ease::OutQuart, "OutQuart", &Run<E::quarticOutEasing>},
    {Ease::InOutQuart, "InOutQuart", &Run<E::quarticInOutEasing>},
    {Ease::InQuint, "InQuint", &Run<E::quinticInEasing>},
    {Ease::OutQuint, "OutQuint", &Run<E::quinticOutEasing>},
    {Ease::InOutQuint, "InOutQuint", &Run<E::quinticInOutEasing>},
    {Ease::InSine, "InSine", &Run<E::sinusoidalInEasing>},
    {Ease::OutSine, "OutSine", &Run<E::sinusoidalOutEasing>},
    {Ease::InOutSine, "InOutSine", &Run<E::sinusoidalInOutEasing>},
    {Ease::InExpo, "InExpo", &Run<E::exponentialInEasing>},
    {Ease::OutExpo, "OutExpo", &Run<E::exponentialOutEasing>},
    {Ease::InOutExpo, "InOutExpo", &Run<E::exponentialInOutEasing>},
    {Ease::InCirc, "InCirc", &Run<E::circularInEasing>},
    {Ease::OutCirc, "OutCirc", &Run<E::circularOutEasing>},
    {Ease::InOutCirc, "InOutCirc", &Run<E::circularInOutEasing>},
    {Ease::InBack, "InBack", &Run<E::backInEasing>},
    {Ease::OutBack, "OutBack", &Run<E::backOutEasing>},
    {Ease::InOutBack, "InOutBack", &Run<E::backInOutEasing>},
    {Ease::InElastic, "InElastic", &Run<E::elasticInEasing>},
    {Ease::OutElastic, "OutElastic", &Run<E::elasticOutEasing>},
    {Ease::InOutElastic, "InOutElastic", &Run<E::elasticInOutEasing>},
    {Ease::InBounce, "InBounce", &Run<E::bounceInEasing>},
    {Ease::OutBounce, "OutBounce", &Run<E::bounceOutEasing>},
    {Ease::InOutBounce, "InOutBounce", &Run<E::bounceInOutEasing>},
}};

// Entry trusts the position, so a row out of place would silently run another curve. Rows missing
// at the end would be zero-filled, read as Linear, and fail here too.
constexpr bool TableInEnumOrder() {
  for (std::size_t i = 0; i < kEases.size(); ++i) {
    if (static_cast<std::size_t>(kEases[i].ease) != i) return false;
  }
  return true;
}
static_assert(TableInEnumOrder(), "kEases must list the eases in enum order");
static_assert(kEases.back().ease == Ease::InOutBounce, "kEases must cover every ease");

// A value outside the enum, such as a cast number, gets the default ease instead of reading past
// the table; a negative one turns into a huge index and ends up there as well.
const EaseEntry& Entry(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kEases.size() ? kEases[i] : kEases[static_cast<std::size_t>(kDefaultEase)];
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // Written so NaN lands on 0 instead of reaching the curves.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  // Only progress strictly between 0 and 1 gets here; OutQuad turns 0.5 into 0.75.
  return Entry(ease).run(t);
}

std::string_view EaseName(Ease ease) {
  return Entry(ease).name;
}

// The match is exact, including case, and `out` is left alone when no name fits.
bool ParseEase(std::string_view name, Ease& out) {
  for (const auto& e : kEases) {
    if (e.name == name) {
      out = e.ease;
      return true;
    }
  }
  return false;
}

void FieldCodec<Ease>::Read(const nlohmann::json& v, Ease& out, FieldContext& ctx) {
  // The type is tested first because get_ref throws on a value that is not a string.
  if (!v.is_string() || !ParseEase(v.get_ref<const std::string&>(), out)) {
    ctx.Fail("wrong value type: expected an ease name such as \"OutQuad\", got " + JsonSnippet(v));
  }
}

}  // namespace fenomen
