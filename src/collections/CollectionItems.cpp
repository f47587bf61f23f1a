/*
 * Holds the table of collectable items and works out what is collected from the saved keys on each
 * call, with no cached count to go stale. The table's order matters outside this file, because the
 * screens turn an item pointer into an index by subtracting the table's start. GrantFromAd looks
 * the name up, stops if it is unknown or already collected, and only then sets the key and reports
 * the events.
 */
#include "collections/CollectionItems.h"

#include <algorithm>

#include "ads/RewardEvents.h"
#include "platform/core/Engine.h"
#include "state/Keys.h"

namespace fenomen::collections {

const std::array<CollectionItem, 8>& Items() {
  // The field tables of CollectionManager and CollectionOffer are indexed by position in this
  // array, so a reordering here must be repeated in both; their static_asserts check only the
  // count.
  static const std::array<CollectionItem, 8> items = {{
      {&keys::CollectionJacket, "Jacket", "Jacket_Rewarded"},
      {&keys::CollectionShoe, "Shoe", "Shoe_Rewarded"},
      {&keys::CollectionLipstick, "Lipstick", "Lipstick_Rewarded"},
      {&keys::CollectionParfume, "Parfume", "Parfume_Rewarded"},
      {&keys::CollectionPurse, "Purse", "Purse_Rewarded"},
      {&keys::CollectionWatch, "Watch", "Watch_Rewarded"},
      {&keys::CollectionSunglasses, "Sunglasses", "Sunglasses_Rewarded"},
      {&keys::CollectionPhone, "Phone", "Phone_Rewarded"},
  }};
  return items;
}

const std::array<const CollectionItem*, 8>& OfferOrder() {
  static const std::array<const CollectionItem*, 8> order = [] {
    const auto& i = Items();
    // These point into the static table instead of copying it, so an item keeps its table index
    // whatever its place here: the phone is second on offer but still index 7.
    return std::array<const CollectionItem*, 8>{&i[0], &i[7], &i[1], &i[2],
                                                &i[3], &i[4], &i[5], &i[6]};
  }();
  return order;
}

const CollectionItem* Find(std::string_view name) {
  const auto& items = Items();
  const auto it = std::find_if(items.begin(), items.end(),
                               [name](const CollectionItem& item) { return item.name == name; });
  return it != items.end() ? &*it : nullptr;
}

bool IsCollected(const PrefStore& store, const CollectionItem& item) {
  return item.key->Get(store) == 1;
}

int CollectedCount(const PrefStore& store) {
  const auto& items = Items();
  return static_cast<int>(std::count_if(
      items.begin(), items.end(), [&store](const auto& item) { return IsCollected(store, item); }));
}

bool AnyLeftToCollect(const PrefStore& store) {
  return CollectedCount(store) < static_cast<int>(Items().size());
}

const CollectionItem* GrantFromAd(Engine& engine, std::string_view name) {
  const CollectionItem* item = Find(name);
  if (item == nullptr) return nullptr;
  PrefStore& store = engine.Store();
  // A second reward for an item already collected (a stale choice, a second
  // video) grants nothing and reports nothing.
  if (IsCollected(store, *item)) return nullptr;
  // Once this is written, the check above stops a repeated call before it reaches the events.
  item->key->Set(store, 1);
  rewards::Progression(engine, "Collection", item->event);
  rewards::AdEvent(engine, "Collection_Ad_Watched");
  return item;
}

}  // namespace fenomen::collections
