/*
 * Makes the service components known to the registry by handing it to the Bind of each class in
 * turn, which adds the type under its name with whatever fields and operations it exposes.
 */
#include "services/ServiceTypes.h"

#include "platform/core/Registry.h"
#include "services/NotificationHandler.h"
#include "services/PopsLater.h"
#include "services/Review.h"
#include "services/SFXManager.h"
#include "services/Setting.h"
#include "services/VibrateAndPopSound.h"
#include "services/VibrationManager.h"

namespace fenomen {

void RegisterServiceTypes(Registry& registry) {
  SFXManager::Bind(registry);
  VibrationManager::Bind(registry);
  Setting::Bind(registry);
  VibrateAndPopSound::Bind(registry);
  PopsLater::Bind(registry);
  NotificationHandler::Bind(registry);
  Review::Bind(registry);
}

}  // namespace fenomen
