/*
 * Enabling the object calls HideBanner on the shared ad controller, or does nothing when there is
 * none.
 */
#include "ads/BannerControl.h"

#include "ads/AdController.h"
#include "platform/core/Registry.h"

namespace fenomen {

void BannerControl::OnEnable() {
  if (AdController* ads = AdController::Instance.Get()) ads->HideBanner();
}

void BannerControl::Bind(Registry& registry) {
  registry.Add<BannerControl>("BannerControl");
}

}  // namespace fenomen
