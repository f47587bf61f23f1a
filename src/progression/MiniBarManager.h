#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Animator;
class Image;
class Registry;
class Text;
class ViewObject;

// One gift bar: each time it shows it fills, 0.02 every two frames for 4 s,
// up to the player's place between `minValue` and `maxValue` followers; a
// full bar plays its gift and lights the milestone marker.
class MiniBarManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kStep = 0.02f;
  static constexpr double kStartDelay = 0.5;
  static constexpr double kFillSeconds = 4;
  static constexpr double kMarkerDelay = 1.4;

  float minValue = 0;
  float maxValue = 1;
  // Its fill is the bar's level; kept between showings.
  Ref<Image> imageFill;
  Ref<Text> textPercent;
  Ref<Animator> giftAnim;
  Ref<ViewObject> effectCaution;
  bool once = true;

  void OnEnable() override;

  // The level the bar fills to: the in-memory follower count's place between
  // minValue and maxValue, within 0 to 1.
  float CalculateFill(float min, float max) const;

 private:
  Routine Fill();
  Routine Full();
};

}  // namespace fenomen
