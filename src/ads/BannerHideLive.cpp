/*
 * Enabling the object calls ShowBanner on the shared ad controller, or does nothing when there is
 * none.
 */
#include "ads/BannerHideLive.h"

#include "ads/AdController.h"
#include "platform/core/Registry.h"

namespace fenomen {

void BannerHideLive::OnEnable() {
  if (AdController* ads = AdController::Instance.Get()) ads->ShowBanner();
}

void BannerHideLive::Bind(Registry& registry) {
  registry.Add<BannerHideLive>("BannerHideLive");
}

}  // namespace fenomen
