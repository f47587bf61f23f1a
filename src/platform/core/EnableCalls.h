#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Call.h"

namespace fenomen {

class Registry;

// Runs its calls each time its object becomes active: a panel that refreshes
// something elsewhere whenever it opens.
class EnableCalls : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::vector<Call> onEnable;  // from scene data
  void OnEnable() override;
};

}  // namespace fenomen
