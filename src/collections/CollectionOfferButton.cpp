/*
 * Records which item a watch button stands for and then requests the rewarded video. The choice
 * travels through the offer's name text, which CollectionOffer::OpenFromAds reads when the reward
 * arrives.
 */
#include "collections/CollectionOfferButton.h"

#include "ads/RewardedRequest.h"
#include "collections/CollectionOffer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"

namespace fenomen {

void CollectionOfferButton::ShowAd() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  CollectionOffer* offer = CollectionOffer::OnStage(GetEngine());
  if (offer == nullptr || !col) {
    GetLog().Warning("CollectionOfferButton: no collection offer or item to watch for");
    return;
  }
  // This must come before the request, so the reward finds the right choice. The object's name has
  // to equal the item's name in the table, such as "Jacket", because the grant looks it up by
  // exact match.
  if (offer->name) offer->name->SetText(col->Name());
  if (!RequestRewardedVideo(kPlacement)) {
    GetLog().Warning("CollectionOfferButton: no ad controller on stage for placement {}",
                     kPlacement);
  }
}

void CollectionOfferButton::Bind(Registry& registry) {
  registry.Add<CollectionOfferButton>("CollectionOfferButton")
      .Field("col", &CollectionOfferButton::col)
      .Op("ShowAd", &CollectionOfferButton::ShowAd);
}

}  // namespace fenomen
