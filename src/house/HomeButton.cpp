/*
 * Sends a Progression Start event, "GameUIRightPanel" with "House_Opened", and then opens the
 * house screen. HouseOpen is registered as an op under its own name, and each call reports again.
 */
#include "house/HomeButton.h"

#include "house/HouseScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

void HomeButton::HouseOpen() {
  Engine& engine = GetEngine();
  engine.Services().GetProductAnalytics().Progression(ProgressionStatus::Start, "GameUIRightPanel",
                                                      "House_Opened");
  house::Open(engine);
}

void HomeButton::Bind(Registry& registry) {
  registry.Add<HomeButton>("HomeButton").Op("HouseOpen", &HomeButton::HouseOpen);
}

}  // namespace fenomen
