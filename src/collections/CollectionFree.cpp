/*
 * Gives buttons operations that collect an item without a video or open the house screens, with
 * the item operations generated from the shared item table.
 */
#include "collections/CollectionFree.h"

#include <string>

#include "collections/CollectionItems.h"
#include "house/HouseScreen.h"
#include "platform/core/Registry.h"

namespace fenomen {

void CollectionFree::GoToHouse() {
  house::Open(GetEngine());
}

void CollectionFree::GoToHouseRvFree() {
  house::ShowCollections(GetEngine());
}

void CollectionFree::Bind(Registry& registry) {
  auto type = registry.Add<CollectionFree>("CollectionFree");
  for (const CollectionItem& item : collections::Items()) {
    const IntKey* key = item.key;
    // The key pointer is captured by value because the operation runs long after this loop;
    // "Jacket" is registered as "JacketOpen".
    type.Op(std::string(item.name) + "Open", [key](CollectionFree& c) { key->Set(c.Store(), 1); });
  }
  type.Op("GoToHouse", &CollectionFree::GoToHouse)
      .Op("GoToHouseRvFree", &CollectionFree::GoToHouseRvFree);
}

}  // namespace fenomen
