/*
 * Registers the ad controller, the SDK modules and the ad-related screen behaviours by passing one
 * registry to each type's own Bind. Names and operations are declared in those Bind functions, so
 * a new operation is added there and only a new type needs a line here.
 */
#include "ads/AdsTypes.h"

#include "ads/AdController.h"
#include "ads/BannerControl.h"
#include "ads/BannerHideLive.h"
#include "ads/BeggerMan.h"
#include "ads/ButtonAd.h"
#include "ads/OctopusLive.h"
#include "ads/OfferCream.h"
#include "ads/OfferShampoo.h"
#include "ads/RewardedOffer.h"
#include "ads/SponsorCream.h"
#include "ads/SponsorShampoo.h"
#include "ads/SwitchInter.h"
#include "ads/Zavo.h"
#include "ads/ZavoGDPR.h"

namespace fenomen {

void RegisterAdsTypes(Registry& registry) {
  AdController::Bind(registry);
  Zavo::Bind(registry);
  ZavoGDPR::Bind(registry);
  RewardedOffer::Bind(registry);
  BeggerMan::Bind(registry);
  OctopusLive::Bind(registry);
  ButtonAd::Bind(registry);
  BannerControl::Bind(registry);
  BannerHideLive::Bind(registry);
  SwitchInter::Bind(registry);
  OfferShampoo::Bind(registry);
  OfferCream::Bind(registry);
  SponsorShampoo::Bind(registry);
  SponsorCream::Bind(registry);
}

}  // namespace fenomen
