#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace fenomen {

class Behaviour;

// Operations called by name at a moment of scaled game time. They survive the
// owner's deactivation and end with its destruction.
class DelayedCalls {
 public:
  // Calls `op` once scaled time reaches `due`, then every `repeatRate`
  // seconds when that is above 0.
  void Add(Behaviour& owner, std::string_view op, double due, double repeatRate);
  void Cancel(const Behaviour& owner);
  void Cancel(const Behaviour& owner, std::string_view op);
  bool IsPending(const Behaviour& owner, std::string_view op) const;
  // Runs the calls that are due at scaled time `now`.
  void Update(double now);
  std::size_t Count() const;

 private:
  struct Call {
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    std::string op;
    double due = 0;
    double repeatRate = 0;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
};

}  // namespace fenomen
