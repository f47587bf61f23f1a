#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// A coin shower: each time its object shows, its coins (every child but
// the last) pop out around it one per frame, wait, then fly one per frame
// to `target` with a gold haptic pulse each. Hidden, they shrink back to
// the middle.
class GoldRush : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kPopSeconds = 0.1f;
  static constexpr float kFlySeconds = 0.5f;

  Ref<ViewObject> target;
  float delay = 0.1f;
  float scaleFactor = 1;
  float rangeMin = -150;
  float rangeMax = 150;
  float spreadDuration = 0.3f;
  float spreadAndWait = 0.4f;
  // The number of children, counted when it is created.
  int goldNumber = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts the flow if the shower is still on screen.
  void GoldStart();

 private:
  Routine Begin();
  Routine Flow();
};

}  // namespace fenomen
