/*
 * Hands the Test1 op straight to the mediation service, reached through the engine's platform
 * services, and keeps no state of its own.
 */
#include "level/DebugTest.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/AdMediation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

void DebugTest::Test1() {
  GetEngine().Services().Mediation().ShowMediationDebugger();
}

void DebugTest::Bind(Registry& registry) {
  registry.Add<DebugTest>("DebugTest").Op("Test1", &DebugTest::Test1);
}

}  // namespace fenomen
