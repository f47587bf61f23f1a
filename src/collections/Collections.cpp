/*
 * Finds the collection screen or the offer on stage by tag and forwards an ad reward to it. False
 * means the target was not found, so nothing was granted; true means the call was forwarded, even
 * if the item was already collected.
 */
#include "collections/Collections.h"

#include "collections/CollectionManager.h"
#include "collections/CollectionOffer.h"
#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen::collections {

bool OpenFromAds(Engine& engine) {
  ViewObject* screen = engine.FindWithTag(kScreenTag);
  CollectionManager* manager = screen != nullptr ? screen->Get<CollectionManager>() : nullptr;
  if (manager == nullptr) return false;
  manager->OpenFromAds();
  return true;
}

bool OfferOpenFromAds(Engine& engine) {
  CollectionOffer* offer = CollectionOffer::OnStage(engine);
  if (offer == nullptr) return false;
  offer->OpenFromAds();
  return true;
}

}  // namespace fenomen::collections
