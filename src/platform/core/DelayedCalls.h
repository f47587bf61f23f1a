#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace fenomen {

class Behaviour;

// Operations called by name after a delay of scaled time. They survive the
// owner's deactivation and end with its destruction.
class DelayedCalls {
 public:
  void Add(Behaviour& owner, std::string_view op, double delay, double repeatRate);
  void Cancel(const Behaviour& owner);
  void Cancel(const Behaviour& owner, std::string_view op);
  bool IsPending(const Behaviour& owner, std::string_view op) const;
  void Update(double dt);
  std::size_t Count() const;

 private:
  struct Call {
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    std::string op;
    double remaining = 0;
    double repeatRate = 0;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
};

}  // namespace fenomen
