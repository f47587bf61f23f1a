#pragma once

#include "level/PointerMotion.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/TweenHandle.h"

namespace fenomen {

class Registry;

// The bouncing hand that shows a new player where to tap. A moment after the
// scene starts it notes where it stands; each time it is shown it goes back
// there and starts bouncing up and down again.
class Dot2 : public Behaviour, public PointerMotion {
 public:
  static void Bind(Registry& registry);
  static inline Ref<Dot2> instance;

  static constexpr float kTakePositionSeconds = 0.55f;

  Vec2 startPos;
  TweenHandle moveleft;  // the running up-and-down

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void TakePosition();
  void StopTween();
  void AnimStates();
  void UpDown();

 private:
  Routine ComeBack();
  bool positionTaken_ = false;
};

}  // namespace fenomen
