/*
 * Fills an offer panel with up to two items that are still to collect and hands out the reward
 * when a video for one of them has been watched. OnEnable rebuilds the list from the saved keys in
 * offer order, hides the rest and places what remains; an empty list closes the panel. A watch
 * button writes the chosen name before the video, and OpenFromAds reads it back to grant the item,
 * pay gold and move on to the collection screen.
 */
#include "collections/CollectionOffer.h"

#include "collections/CollectionItems.h"
#include "economy/GoldManager.h"
#include "house/HouseScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

using ViewField = Ref<ViewObject> CollectionOffer::*;

// In the order of collections::Items().
constexpr std::pair<const char*, ViewField> kItemFields[] = {
    {"jacket", &CollectionOffer::jacket},         {"shoe", &CollectionOffer::shoe},
    {"lipstick", &CollectionOffer::lipstick},     {"parfume", &CollectionOffer::parfume},
    {"purse", &CollectionOffer::purse},           {"watch", &CollectionOffer::watch},
    {"sunglasses", &CollectionOffer::sunglasses}, {"phone", &CollectionOffer::phone},
};
static_assert(std::size(kItemFields) == 8);

// A missing child is skipped, so an item object may lack either look.
void SetChildShown(ViewObject& object, int child, bool shown) {
  if (ViewObject* c = object.Child(child)) c->SetActive(shown);
}

}  // namespace

// Each step of the lookup may fail, from the tagged holder to its first child to the component on
// it, and any failure gives null.
CollectionOffer* CollectionOffer::OnStage(Engine& engine) {
  ViewObject* holder = engine.FindWithTag(kHolderTag);
  ViewObject* panel = holder != nullptr ? holder->Child(0) : nullptr;
  return panel != nullptr ? panel->Get<CollectionOffer>() : nullptr;
}

ViewObject* CollectionOffer::ItemObject(int item) const {
  return (this->*kItemFields[item].second).Get();
}

// Without an anchor the item keeps its current position but is still shown. Exactly one look is
// wanted, so both children are set each time: firstLook = true shows child 6 and hides child 7.
void CollectionOffer::Place(ViewObject& item, const Ref<ViewObject>& anchor, bool firstLook) {
  if (anchor) item.SetWorldPosition(anchor->WorldPosition());
  item.SetActive(true);
  SetChildShown(item, kFirstLookChild, firstLook);
  SetChildShown(item, kSecondLookChild, !firstLook);
}

void CollectionOffer::OnEnable() {
  collectionList.clear();
  const PrefStore& store = Store();
  const auto& items = collections::Items();
  for (const CollectionItem* item : collections::OfferOrder()) {
    // Offer order differs from table order, so the table index is recovered from the pointer: the
    // phone is second on offer but gives 7, its row in kItemFields.
    ViewObject* object = ItemObject(static_cast<int>(item - items.data()));
    if (object == nullptr) continue;
    // Only what is still to collect is on offer; the rest stays out of sight
    // (a second opening in the same level must not show a stale item).
    if (item->key->Get(store) == 0) {
      collectionList.emplace_back(*object);
    } else {
      object->SetActive(false);
    }
  }
  // Positions 0 and 1 are the ones placed below. With five items left, entries 2, 3 and 4 are
  // hidden but stay in the list.
  for (std::size_t i = 2; i < collectionList.size(); ++i) {
    if (ViewObject* spare = collectionList[i].Get()) spare->SetActive(false);
  }
  if (collectionList.size() >= 2) {
    Place(*collectionList[0], pos1, true);
    Place(*collectionList[1], pos2, false);
  } else if (collectionList.size() == 1) {
    // A single item gets its own anchor, pos3, with the first look.
    Place(*collectionList[0], pos3, true);
  } else {
    GetObject().SetActive(false);
  }
}

void CollectionOffer::OpenFromAds() {
  Engine& engine = GetEngine();
  if (name) collections::GrantFromAd(engine, name->text);
  // The list was built before the grant and may still hold the item just taken; the next OnEnable
  // fills it afresh.
  collectionList.clear();
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    // The gold does not depend on the grant's result, so it is paid even when GrantFromAd returns
    // null.
    wallet->GiveGold(kGold, gold_source::kCollection);
  }
  house::ShowCollections(engine);
  // Its item is taken: the offer does not stay open behind the collection
  // screen showing it still.
  GetObject().SetActive(false);
}

void CollectionOffer::Bind(Registry& registry) {
  auto type = registry.Add<CollectionOffer>("CollectionOffer");
  type.Field("pos1", &CollectionOffer::pos1)
      .Field("pos2", &CollectionOffer::pos2)
      .Field("pos3", &CollectionOffer::pos3)
      .Field("name", &CollectionOffer::name);
  for (const auto& [field, member] : kItemFields)
    type.Field(field, member);
  type.Op("OpenFromAds", &CollectionOffer::OpenFromAds);
}

}  // namespace fenomen
