#include "ads/AdsTypes.h"

#include "ads/AdController.h"
#include "ads/RewardedOffer.h"
#include "ads/Zavo.h"
#include "ads/ZavoGDPR.h"

namespace fenomen {

void RegisterAdsTypes(Registry& registry) {
  AdController::Bind(registry);
  Zavo::Bind(registry);
  ZavoGDPR::Bind(registry);
  RewardedOffer::Bind(registry);
}

}  // namespace fenomen
