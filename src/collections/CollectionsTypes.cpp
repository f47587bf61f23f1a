/*
 * Makes the collection behaviours known to the registry by running each type's Bind; a behaviour
 * added to this group needs its include and its call here.
 */
#include "collections/CollectionsTypes.h"

#include "collections/CollectionChest.h"
#include "collections/CollectionFree.h"
#include "collections/CollectionManager.h"
#include "collections/CollectionOffer.h"
#include "collections/CollectionOfferButton.h"

namespace fenomen {

void RegisterCollectionTypes(Registry& registry) {
  CollectionManager::Bind(registry);
  CollectionChest::Bind(registry);
  CollectionOffer::Bind(registry);
  CollectionOfferButton::Bind(registry);
  CollectionFree::Bind(registry);
}

}  // namespace fenomen
