/*
 * Gives components short access to their engine's services and passes routine, delayed-call and
 * enable requests on to the parts of the engine that carry them out. object_ links a behaviour to
 * its engine, so the requests check it first and do nothing while it is null.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/DelayedCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

// Needs object_ to be set; Store, GetLog and GetTime come through here and share that condition.
Engine& Behaviour::GetEngine() const {
  return object_->GetEngine();
}
PrefStore& Behaviour::Store() const {
  return GetEngine().Store();
}
Log& Behaviour::GetLog() const {
  return GetEngine().GetLog();
}
const Time& Behaviour::GetTime() const {
  return GetEngine().GetTime();
}

std::string_view Behaviour::TypeName() const {
  return type_ != nullptr ? std::string_view(type_->name) : std::string_view("Behaviour");
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Sent after enabled_ has changed, so code that runs in response sees the new value.
  if (object_ != nullptr) GetEngine().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && object_ != nullptr && object_->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // An empty handle means that nothing was started.
  if (object_ == nullptr || !object_->ActiveInHierarchy() || !IsAlive()) return {};
  Engine& engine = GetEngine();
  return engine.Routines().Start(*this, std::move(routine), engine.GetTime());
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (object_ != nullptr) GetEngine().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  if (object_ != nullptr) GetEngine().Routines().StopAll(*this);
}

void Behaviour::Invoke(std::string_view op, float delay) {
  // A repeat rate of 0 makes it a single call.
  InvokeRepeating(op, delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view op, float delay, float repeatRate) {
  if (object_ == nullptr || !IsAlive()) return;
  // The name is checked now, so a misspelt operation is logged where it was requested rather than
  // when the delay runs out.
  if (type_ == nullptr || type_->FindOperation(op) == nullptr) {
    GetLog().Warning("Invoke: {} has no operation \"{}\"", TypeName(), op);
    return;
  }
  GetEngine().Invokes().Add(*this, op, GetTime().time + delay, repeatRate);
}

void Behaviour::CancelInvoke() {
  if (object_ != nullptr) GetEngine().Invokes().Cancel(*this);
}

void Behaviour::CancelInvoke(std::string_view op) {
  if (object_ != nullptr) GetEngine().Invokes().Cancel(*this, op);
}

bool Behaviour::IsInvoking(std::string_view op) const {
  return object_ != nullptr && GetEngine().Invokes().IsPending(*this, op);
}

}  // namespace fenomen
