#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;

// Keeps the gold pin's coin shower (drawn above it) for the whole run; its
// child 0 shows when the pin does (TimerHolder::OnStage).
class TimerHolder3 : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<TimerHolder3> instance;

  void Awake() override;
  void Update() override;

 private:
  bool claimed_ = false;
};

}  // namespace fenomen
