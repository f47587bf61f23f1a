#pragma once

#include <array>
#include <string_view>

#include "state/Key.h"

namespace fenomen {

class Engine;
class PrefStore;

// The eight fashion items of the collection: the key that says an item is
// collected (1), its name (the name of its object on the collection screens
// and the name the screens choose it by) and the second part of its
// "Collection" progression event.
struct CollectionItem {
  const IntKey* key;
  std::string_view name;
  std::string_view event;
};

namespace collections {

// In the order the grants look an item up: jacket, shoe, lipstick, perfume,
// purse, watch, sunglasses, phone.
const std::array<CollectionItem, 8>& Items();
// The order the offer panel proposes them in: jacket, phone, shoe, lipstick,
// perfume, purse, watch, sunglasses.
const std::array<const CollectionItem*, 8>& OfferOrder();
// The item named `name`, or null.
const CollectionItem* Find(std::string_view name);

bool IsCollected(const PrefStore& store, const CollectionItem& item);
// How many of the eight are collected.
int CollectedCount(const PrefStore& store);
// Whether a level's collection bubble has anything left to offer.
bool AnyLeftToCollect(const PrefStore& store);

// Grants the item named `name` once: the key becomes 1 and its progression
// and ad events go out. An item already collected, or a name of no item,
// changes nothing and sends nothing. Returns the item newly granted, or null.
const CollectionItem* GrantFromAd(Engine& engine, std::string_view name);

}  // namespace collections
}  // namespace fenomen
