/*
 * Claims the single persistent instance on waking; only a holder that won the claim hands itself
 * to TimerHolder::ShowViewOf at each update.
 */
#include "economy/TimerHolder3.h"

#include "economy/TimerHolder.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/Registry.h"

namespace fenomen {

void TimerHolder3::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, instance);
}

void TimerHolder3::Update() {
  if (claimed_) TimerHolder::ShowViewOf(*this);
}

void TimerHolder3::Bind(Registry& registry) {
  registry.Add<TimerHolder3>("TimerHolder3");
}

}  // namespace fenomen
