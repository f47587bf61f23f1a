/*
 * Hides its own object, then asks the shared ad controller for an interstitial.
 */
#include "ads/BeggerMan.h"

#include "ads/AdController.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void BeggerMan::CloseAndAdOpen() {
  // Hidden first, so the panel closes even without a controller.
  GetObject().SetActive(false);
  if (AdController* ads = AdController::Instance.Get()) ads->ShowInter();
}

void BeggerMan::Bind(Registry& registry) {
  registry.Add<BeggerMan>("BeggerMan").Op("CloseAndAdOpen", &BeggerMan::CloseAndAdOpen);
}

}  // namespace fenomen
