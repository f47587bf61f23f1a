#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;

// Keeps the light behind the gold pin (drawn below it) for the whole run; its
// child 0 shows when the pin does (TimerHolder::OnStage).
class TimerHolder2 : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<TimerHolder2> instance;

  void Awake() override;
  void Update() override;

 private:
  bool claimed_ = false;
};

}  // namespace fenomen
