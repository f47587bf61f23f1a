/*
 * Keeps a screen of collectable items in step with the saved keys and reveals a timed chest once
 * at least one item is collected. Choose writes an item's name into a text, and that text is the
 * only link between the choice and the later grant. ClaimButton requests a video only while the
 * chosen item is uncollected; OpenFromAds then reads the name again, grants the item, redraws it
 * and plays its pop-in. Item numbers are positions in collections::Items(), which kFields must
 * follow. ChestOpened switches the chest area to its reveal, and EffectClose removes the effects
 * again.
 */
#include "collections/CollectionManager.h"

#include <fmt/format.h>

#include "ads/RewardedRequest.h"
#include "collections/CollectionItems.h"
#include "collections/PopIn.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "platform/services/TimedRewards.h"
#include "services/SFXManager.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

constexpr int kPlacement = 21;

using ViewField = Ref<ViewObject> CollectionManager::*;

// The three objects of each item, in the order of collections::Items().
struct ItemFields {
  // Base of the three registered field names: "jacket" also yields "jacketB" and "jacketR" in
  // Bind.
  const char* field;
  ViewField coloured;
  ViewField greyed;
  ViewField popIn;
};

// Member pointers let one loop or index serve every item; a row out of step with
// collections::Items() would show one item's views for another item's key.
constexpr ItemFields kFields[] = {
    {"jacket", &CollectionManager::jacket, &CollectionManager::jacketB,
     &CollectionManager::jacketR},
    {"shoe", &CollectionManager::shoe, &CollectionManager::shoeB, &CollectionManager::shoeR},
    {"lipstick", &CollectionManager::lipstick, &CollectionManager::lipstickB,
     &CollectionManager::lipstickR},
    {"parfume", &CollectionManager::parfume, &CollectionManager::parfumeB,
     &CollectionManager::parfumeR},
    {"purse", &CollectionManager::purse, &CollectionManager::purseB, &CollectionManager::purseR},
    {"watch", &CollectionManager::watch, &CollectionManager::watchB, &CollectionManager::watchR},
    {"sunglasses", &CollectionManager::sunglasses, &CollectionManager::sunglassesB,
     &CollectionManager::sunglassesR},
    {"phone", &CollectionManager::phone, &CollectionManager::phoneB, &CollectionManager::phoneR},
};
static_assert(std::size(kFields) == 8);

// An unset reference is skipped, so callers need no check of their own for objects a scene leaves
// out.
void SetShown(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// An unset reference counts as not shown.
bool IsShown(const Ref<ViewObject>& object) {
  return object && object->ActiveSelf();
}

}  // namespace

// One item's objects resolved to plain pointers for immediate use; each may be null, so callers
// test them one by one.
struct CollectionManager::ItemViews {
  ViewObject* coloured;
  ViewObject* greyed;
  ViewObject* popIn;
};

// The index is not checked here: it must be 0 to 7, which holds for callers that derive it from
// collections::Items().
CollectionManager::ItemViews CollectionManager::Views(int item) const {
  const ItemFields& f = kFields[item];
  return {(this->*f.coloured).Get(), (this->*f.greyed).Get(), (this->*f.popIn).Get()};
}

void CollectionManager::OnEnable() {
  if (collectionTutorial) {
    // The value 2 marks the tutorial as finished and is what TutorialDone writes; with anything
    // else stored, the tutorial is shown.
    collectionTutorial->SetActive(keys::CollectionTutorial.Get(Store()) != 2);
  }
  CollectionCheck();
  TimedRewardCheck();
  // This has to follow TimedRewardCheck, which turns textInfo2 on as soon as one item is
  // collected. If the reveal is still up from an earlier opening, the texts are switched back to
  // the state ChestOpened left them in.
  if (IsShown(chestReward)) {
    SetShown(textInfo2, false);
    SetShown(textInfo3, true);
  }
}

void CollectionManager::Choose(const std::string& item) {
  if (name) name->SetText(item);
}

int CollectionManager::ChosenToCollect() const {
  if (!name) return -1;
  const CollectionItem* item = collections::Find(name->text);
  if (item == nullptr || collections::IsCollected(Store(), *item)) return -1;
  // Distance from the start of the table, so the phone gives 7; Find returns a pointer into that
  // same table, which makes the subtraction valid.
  return static_cast<int>(item - collections::Items().data());
}

void CollectionManager::ClaimButton() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  // No video for nothing: an item already collected (or none chosen) is not
  // asked for.
  if (ChosenToCollect() < 0) return;
  if (!RequestRewardedVideo(kPlacement)) {
    GetLog().Warning("CollectionManager: no ad controller on stage for placement {}", kPlacement);
  }
}

void CollectionManager::ClaimButtonPhone() {
  OpenFromAds();
}

void CollectionManager::OpenFromAds() {
  if (name) {
    // A null result covers an unknown name and an item already collected, so a repeated reward
    // does not replay the pop-in. The progress text and the chest check below run in either case.
    if (const CollectionItem* item = collections::GrantFromAd(GetEngine(), name->text)) {
      const int index = static_cast<int>(item - collections::Items().data());
      ShowItem(index, true);
      PopIn(index);
    }
  }
  if (progressText) {
    progressText->SetTextId("collection.progress", {{"n", collections::CollectedCount(Store())}});
  }
  // The first grant moves the count from 0 to 1, which is what makes the chest area appear without
  // reopening the screen.
  TimedRewardCheck();
}

// The two looks are set to opposite states in one place, so an item does not show both at once.
void CollectionManager::ShowItem(int item, bool collected) {
  const ItemViews views = Views(item);
  if (views.greyed != nullptr) views.greyed->SetActive(!collected);
  if (views.coloured != nullptr) views.coloured->SetActive(collected);
}

void CollectionManager::PopIn(int item) {
  if (ViewObject* popIn = Views(item).popIn) collections::PlayPopIn(*popIn);
}

void CollectionManager::CollectionCheck() {
  const PrefStore& store = Store();
  const auto& items = collections::Items();
  // Both ways, so the screen always says what the keys say (a wiped save
  // greys them again).
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    ShowItem(i, collections::IsCollected(store, items[static_cast<std::size_t>(i)]));
  }
  if (progressText) {
    progressText->SetTextId("collection.progress", {{"n", collections::CollectedCount(store)}});
  }
}

// Replays the pop-in for each collected item, after CollectionCheck has set the views to match the
// keys.
void CollectionManager::CollectionCheckWithTween() {
  CollectionCheck();
  const auto& items = collections::Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (collections::IsCollected(Store(), items[static_cast<std::size_t>(i)])) PopIn(i);
  }
}

void CollectionManager::TimedRewardCheck() {
  // With nothing collected the chest objects are left as they are, not hidden, so their starting
  // state comes from the scene.
  if (collections::CollectedCount(Store()) == 0) return;
  SetShown(timedReward, true);
  SetShown(textInfo, true);
  SetShown(textInfo2, true);
  SetShown(chestHint, false);
}

void CollectionManager::EffectClose() {
  // ChestOpened turns textInfo3 on, so before a reveal this does nothing. Only the glow and the
  // animation are hidden; chestReward stays, and OnEnable uses it to recognise an earlier reveal.
  if (!IsShown(textInfo3)) return;
  SetShown(orb, false);
  SetShown(chestAnim, false);
}

void CollectionManager::TutorialDone() {
  keys::CollectionTutorial.Set(Store(), 2);
  // The name must be the one CollectionChest uses for Start, SecondsLeft and Claim, or the new
  // interval would apply to a different countdown.
  GetEngine().Services().GetTimedRewards().SetInterval(keys::CollectionChest.Name(),
                                                       kChestSecondsAfterTutorial);
}

void CollectionManager::ChestEvent() {
  GetEngine().Services().GetProductAnalytics().Progression(ProgressionStatus::Start,
                                                           "CollectionChest", "Chest_Claimed");
}

// Called by CollectionChest::Open after the service has accepted the claim, so the reveal and the
// event happen once per paid chest. It swaps textInfo2 for textInfo3, the pair that OnEnable
// restores on a later showing.
void CollectionManager::ChestOpened() {
  SetShown(chestReward, true);
  SetShown(orb, true);
  SetShown(chestAnim, true);
  SetShown(textInfo2, false);
  SetShown(textInfo3, true);
  ChestEvent();
}

void CollectionManager::Bind(Registry& registry) {
  auto type = registry.Add<CollectionManager>("CollectionManager");
  type.Field("name", &CollectionManager::name)
      .Field("timedReward", &CollectionManager::timedReward)
      .Field("textInfo", &CollectionManager::textInfo)
      .Field("textInfo2", &CollectionManager::textInfo2)
      .Field("textInfo3", &CollectionManager::textInfo3)
      .Field("orb", &CollectionManager::orb)
      .Field("chestAnim", &CollectionManager::chestAnim)
      .Field("collectionTutorial", &CollectionManager::collectionTutorial)
      .Field("chestReward", &CollectionManager::chestReward)
      .Field("progressText", &CollectionManager::progressText)
      .Field("chestHint", &CollectionManager::chestHint);
  for (const ItemFields& f : kFields) {
    const std::string field = f.field;
    type.Field(field, f.coloured).Field(field + "B", f.greyed).Field(field + "R", f.popIn);
  }
  // Jacket() ... Phone(): choose the item by its name.
  for (const CollectionItem& item : collections::Items()) {
    // An owned copy is captured by value, since the operation runs after this loop's variables are
    // gone.
    const std::string itemName(item.name);
    type.Op(itemName, [itemName](CollectionManager& m) { m.Choose(itemName); });
  }
  type.Op("ClaimButton", &CollectionManager::ClaimButton)
      .Op("ClaimButtonPhone", &CollectionManager::ClaimButtonPhone)
      .Op("OpenFromAds", &CollectionManager::OpenFromAds)
      .Op("CollectionCheck", &CollectionManager::CollectionCheck)
      .Op("CollectionCheckWithTween", &CollectionManager::CollectionCheckWithTween)
      .Op("TimedRewardCheck", &CollectionManager::TimedRewardCheck)
      .Op("EffectClose", &CollectionManager::EffectClose)
      .Op("TutorialDone", &CollectionManager::TutorialDone)
      .Op("ChestEvent", &CollectionManager::ChestEvent);
}

}  // namespace fenomen
