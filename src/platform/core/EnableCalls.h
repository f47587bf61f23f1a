#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Call.h"

namespace fenomen {

// Runs its calls each time its object becomes active: a panel that refreshes
// something elsewhere whenever it opens.
class EnableCalls : public Behaviour {
 public:
  std::vector<Call> onEnable;  // from scene data
  void OnEnable() override;
};

}  // namespace fenomen
