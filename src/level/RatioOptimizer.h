#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Fits `content` to the screen's shape, every frame, so a resized window is
// followed at once: the factor for the screen's height / width ratio is set
// as its uniform scale. Ratios between the table's bands leave the scale as
// it is.
class RatioOptimizer : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> content;
  float ipad = 1;      // below 1.5
  float low = 1;       // 1.5 to 1.7
  float standart = 1;  // 1.7 to 1.99
  float tight = 1;     // 2.0 to 2.1
  float xsTight = 1;   // 2.1 to 2.2

  void Update() override;

  // The factor for a height / width ratio; nothing between the bands.
  std::optional<float> FactorFor(float ratio) const;

 private:
  bool warned_ = false;
};

}  // namespace fenomen
