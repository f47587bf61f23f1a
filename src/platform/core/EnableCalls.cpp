#include "platform/core/EnableCalls.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace fenomen {

void EnableCalls::OnEnable() {
  // A copy: a call may deactivate or destroy this object.
  const std::vector<Call> calls = onEnable;
  Engine& engine = GetEngine();
  for (const Call& call : calls)
    call.Invoke(engine);
}

void EnableCalls::Bind(Registry& registry) {
  registry.Add<EnableCalls>("EnableCalls").Field("onEnable", &EnableCalls::onEnable);
}

}  // namespace fenomen
