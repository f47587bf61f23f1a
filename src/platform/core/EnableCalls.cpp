#include "platform/core/EnableCalls.h"

#include "platform/core/Engine.h"

namespace fenomen {

void EnableCalls::OnEnable() {
  // A copy: a call may deactivate or destroy this object.
  const std::vector<Call> calls = onEnable;
  Engine& engine = GetEngine();
  for (const Call& call : calls)
    call.Invoke(engine);
}

}  // namespace fenomen
