/*
 * Claims its own persistent instance and, only if that succeeded, has TimerHolder show or hide its
 * child 0 each frame.
 */
#include "economy/TimerHolder2.h"

#include "economy/TimerHolder.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/Registry.h"

namespace fenomen {

void TimerHolder2::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, instance);
}

void TimerHolder2::Update() {
  if (claimed_) TimerHolder::ShowViewOf(*this);
}

void TimerHolder2::Bind(Registry& registry) {
  registry.Add<TimerHolder2>("TimerHolder2");
}

}  // namespace fenomen
