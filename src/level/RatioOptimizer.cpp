/*
 * Each Update divides the screen's height by its width, looks the ratio up in fixed bands and
 * writes the factor found to content's scale. A screen of 1080 by 1920 gives 1.78 and so standart.
 */
#include "level/RatioOptimizer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

// Exactly 1.5, 1.7 and 2.1, the stretch from 1.99 up to 2.0, and 2.2 upward give no factor.
std::optional<float> RatioOptimizer::FactorFor(float r) const {
  if (r < 1.5f) return ipad;
  if (r > 1.5f && r < 1.7f) return low;
  if (r > 1.7f && r < 1.99f) return standart;
  if (r >= 2.0f && r < 2.1f) return tight;
  if (r > 2.1f && r < 2.2f) return xsTight;
  return std::nullopt;
}

void RatioOptimizer::Update() {
  // For this name the values here replace the bound ones on every frame; low and xsTight keep
  // theirs.
  if (content && content->Name() == "LevelHolder") {
    content->localPosition.y = 100;
    ipad = 0.721f;
    standart = 0.83f;
    tight = 0.892f;
  }
  if (!content) {
    // Once, not every frame: the log is not flooded by one bad object.
    if (!warned_) GetLog().Warning("THERE IS NO CONTENT ATTACHED ");
    warned_ = true;
    return;
  }
  const Vec2 screen = GetEngine().ScreenSize();
  // Keeps a screen without size from dividing by zero.
  if (screen.x <= 0 || screen.y <= 0) return;
  if (const auto factor = FactorFor(screen.y / screen.x)) content->localScale = {*factor, *factor};
}

void RatioOptimizer::Bind(Registry& registry) {
  registry.Add<RatioOptimizer>("RatioOptimizer")
      .Field("content", &RatioOptimizer::content)
      .Field("ipad", &RatioOptimizer::ipad)
      .Field("low", &RatioOptimizer::low)
      .Field("standart", &RatioOptimizer::standart)
      .Field("tight", &RatioOptimizer::tight)
      .Field("xsTight", &RatioOptimizer::xsTight);
}

}  // namespace fenomen
