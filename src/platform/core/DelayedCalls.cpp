/*
 * Keeps a flat list of named operations with their due times and runs the due ones through the
 * owner's type information. Cancelling only marks an entry; Update removes the marked ones after
 * its loop, so an operation may add or cancel calls while the loop is running.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace fenomen {

void DelayedCalls::Add(Behaviour& owner, std::string_view op, double due, double repeatRate) {
  calls_.push_back({Ref<Behaviour>(owner), &owner, std::string(op), due, repeatRate, false});
}

// Owners are matched by address alone, and ownerKey is never dereferenced.
void DelayedCalls::Cancel(const Behaviour& owner) {
  for (auto& c : calls_) {
    if (c.ownerKey == &owner) c.cancelled = true;
  }
}

void DelayedCalls::Cancel(const Behaviour& owner, std::string_view op) {
  for (auto& c : calls_) {
    if (c.ownerKey == &owner && c.op == op) c.cancelled = true;
  }
}

bool DelayedCalls::IsPending(const Behaviour& owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    // The address could belong to a newer behaviour, so the entry's own Ref must be alive as well.
    return !c.cancelled && c.ownerKey == &owner && c.op == op && c.owner;
  });
}

void DelayedCalls::Update(double now) {
  // Calls added while calling wait for the next frame.
  const std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled) continue;
    Behaviour* owner = calls_[i].owner.Get();
    if (owner == nullptr) {
      calls_[i].cancelled = true;
      continue;
    }
    if (now + 1e-9 < calls_[i].due) continue;
    // A copy, because the operation may add calls and make the vector move its entries.
    const std::string op = calls_[i].op;
    // The entry is settled before the call, so an operation may schedule itself anew. A late
    // repeating call runs once per Update: due at 1.0 with a rate of 0.5, it runs at 2.2 and is
    // then due at 1.5, which the next Update catches up.
    if (calls_[i].repeatRate > 0) {
      calls_[i].due += calls_[i].repeatRate;
    } else {
      calls_[i].cancelled = true;
    }
    const OperationInfo* info = owner->Type() ? owner->Type()->FindOperation(op) : nullptr;
    if (info == nullptr) {
      owner->GetLog().Warning("delayed call: {} has no operation \"{}\"", owner->TypeName(), op);
      calls_[i].cancelled = true;
      continue;
    }
    info->call(*owner, OpArg{});
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

std::size_t DelayedCalls::Count() const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

}  // namespace fenomen
