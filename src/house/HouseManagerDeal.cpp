// HouseManager: the deal of the buy buttons, the ad badge and the gold offer.
#include <string>

#include "ads/AdController.h"
#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "house/HouseCatalogue.h"
#include "house/HouseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

constexpr int kBadgePlacement = 6;
constexpr int kGoldOfferPlacement = 14;
// Paid by GoldOfferCompleted, not when the offer's button is pressed.
constexpr int kGoldOfferAmount = 200;

// The entries of the list that are still alive, as the deal reads them.
ViewObject* Entry(const std::vector<Ref<ViewObject>>& list, std::size_t i) {
  // An index past the end gives null, so callers test one thing for both a short list and an empty
  // reference.
  return i < list.size() ? list[i].Get() : nullptr;
}

// The placement is written before the video is asked for, so it is already in idNew when
// ShowRewardedVideo runs. Without a controller the number is still set and no video is requested.
void RequestRewarded(int placement) {
  AdController::idNew = placement;
  if (AdController* ads = AdController::Instance.Get()) ads->ShowRewardedVideo();
}

}  // namespace

// The badge is recognised by counting: a button has two children of its own, and a third living
// one is the badge. Destroyed children can still be in the list, so its size alone would not do.
// Giving the buttons another child would make each look badged.
bool HouseManager::CarriesBadge(const ViewObject& button) {
  int alive = 0;
  for (const auto& child : button.Children()) {
    if (!child->IsDestroyed()) ++alive;
  }
  return alive >= 3;
}

void HouseManager::ThrowButtonFunction() {
  StartRoutine(ThrowButtons());
}

void HouseManager::Fly(const Ref<ViewObject>& button, const Ref<ViewObject>& slot) {
  if (!button || !slot) return;
  // Buttons wait out of sight, inactive, until they are dealt.
  button->SetActive(true);
  // The target is read once, when the flight starts; a slot that moves in the meantime is not
  // followed.
  GetEngine().GetTweens().Move(*button, slot->WorldPosition(), 0.3f);
}

// Removes the badge held in adButton, whichever button it hangs on. With no badge it only clears
// the reference, so calling it twice is harmless. An empty reason keeps the log quiet.
void HouseManager::RemoveBadge(std::string_view why) {
  if (ViewObject* badge = adButton.Get()) GetEngine().DestroyImmediate(*badge);
  adButton.Reset();
  if (!why.empty()) GetLog().Warning("{}", why);
}

// Deals by the number of living entries. With three or more it settles the badge and flies the
// first three to their places; with two it tops the list up with placeholders and starts over;
// with none it deals the placeholders directly.
Routine HouseManager::ThrowButtons() {
  // Dead references go first, so the count is true and the third entry can be used without a null
  // check. That holds only up to the first wait; after it the entries are tested again.
  std::erase_if(propList, [](const Ref<ViewObject>& b) { return !b; });
  const std::size_t count = propList.size();
  if (count >= 3) {
    ViewObject* third = Entry(propList, 2);
    if (!CarriesBadge(*third)) {
      // The copy is made as a child of the third button, which is what makes CarriesBadge true for
      // it.
      adButton = Ref<ViewObject>(GetEngine().Instantiate(buttonAd, third));
      // The new badge stays only when neither of the first two has one.
      if (ViewObject* first = Entry(propList, 0); first != nullptr && CarriesBadge(*first)) {
        RemoveBadge({});
      }
      // If the first button already caused the removal, adButton is empty by now and this call
      // changes nothing.
      if (ViewObject* second = Entry(propList, 1); second != nullptr && CarriesBadge(*second)) {
        RemoveBadge({});
      }
    }
    LockedAdControl();
    // A purchase during the deal shortens the list: each step reads it again.
    co_await Seconds(0.2);
    if (propList.size() > 0) Fly(propList[0], pos1);
    co_await Seconds(0.2);
    if (propList.size() > 1) Fly(propList[1], pos2);
    co_await Seconds(0.2);
    if (propList.size() > 2) Fly(propList[2], pos3);
    // Runs after the last wait, so it sees the list as it stands then. The first badged button's
    // name goes into name, where OpenFromAds looks for the prop the ad pays for.
    for (std::size_t i = 0; i < 3; ++i) {
      ViewObject* entry = Entry(propList, i);
      if (entry != nullptr && CarriesBadge(*entry)) {
        name = entry->Name();
        break;
      }
    }
    co_return;
  }
  if (count == 2) {
    // These are separate ifs on purpose: each step sets counter for the next. Starting from 1, all
    // three placeholders are added, the list grows from two to five and counter ends at 4.
    // Starting from 3, only locked3 is added.
    if (counter == 1) {
      propList.push_back(locked1);
      counter = 2;
    }
    if (counter == 2) {
      propList.push_back(locked2);
      counter = 3;
    }
    if (counter == 3) {
      propList.push_back(locked3);
      counter = 4;
    }
    if (propList.size() >= 3) {
      LockedAdControl();
      // The new run takes the branch for three or more. Should the placeholders be empty
      // references, it erases them and finds two again, but counter is 4 by then, so it adds
      // nothing and stops.
      StartRoutine(ThrowButtons());
    }
    co_return;
  }
  if (count == 1) co_return;
  GetLog().Warning("PropCount: 0");
  for (const Ref<ViewObject>& placeholder : {locked1, locked2, locked3})
    propList.push_back(placeholder);
  co_await Seconds(0.2);
  if (propList.size() > 0) Fly(propList[0], pos1);
  co_await Seconds(0.2);
  if (propList.size() > 1) Fly(propList[1], pos2);
  co_await Seconds(0.2);
  if (propList.size() > 2) Fly(propList[2], pos3);
  GetLog().Warning("PropCount: {}", propList.size());
  LockedAdControl();
}

// Takes the badge away when a placeholder is among the first three, since a placeholder is no prop
// to be had by an ad. The reason logged counts from one: the entry at index 0 gives PropControl1.
void HouseManager::LockedAdControl() {
  if (propList.size() < 3) return;
  for (std::size_t i = 0; i < 3; ++i) {
    const ViewObject* entry = Entry(propList, i);
    if (entry == nullptr) continue;
    const std::string& named = entry->Name();
    // The first two names count as soon as they are dealt, badge or not. Garage_RollsRoyceLocked
    // counts only while it carries the badge itself.
    const bool placeholder = named == "Garage_MustangLocked" || named == "BaseRoom_TVUnitLocked" ||
                             (named == "Garage_RollsRoyceLocked" && CarriesBadge(*entry));
    if (placeholder) RemoveBadge("PropControl" + std::to_string(i + 1));
  }
}

void HouseManager::LockedButtonsResetPos() {
  for (const Ref<ViewObject>& placeholder : {locked1, locked2, locked3}) {
    // Only X changes; the placeholders keep their height.
    if (placeholder) placeholder->localPosition.x = 900;
  }
}

void HouseManager::ButtonAd() {
  // Cleared before the ad is requested, so a purchase made before the ad pays out costs gold as
  // usual.
  rewarded = false;
  RequestRewarded(kBadgePlacement);
}

void HouseManager::OpenFromAds() {
  // Only a bought-for-gold prop can be had by the badge's ad; anything else
  // in `name` would leave the next purchase free.
  const house::PropRow* row = house::FindProp(name);
  if (row == nullptr || row->shape != house::PropShape::Paid) {
    GetLog().Warning("house: the badge's ad paid out for \"{}\", which is no prop for sale", name);
    return;
  }
  rewarded = true;
  // Called by name after 0.1 s. Purchase then finds rewarded set, skips the price and clears the
  // flag.
  Invoke(row->handler, 0.1f);
}

void HouseManager::ButtonGoldOffer() {
  RequestRewarded(kGoldOfferPlacement);
}

// The gold is given at once, but the shown amount is refreshed only when the goldRush effect ends,
// 2.4 s later.
void HouseManager::GoldOfferCompleted() {
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGold(kGoldOfferAmount, gold_source::kGoldOffer);
  }
  if (goldOffer) goldOffer->SetActive(false);
  StartRoutine(GoldOfferRoutine());
}

Routine HouseManager::GoldOfferRoutine() {
  if (goldRush) goldRush->SetActive(true);
  co_await Seconds(2.4);
  if (goldRush) goldRush->SetActive(false);
  RefreshGoldText();
}

}  // namespace fenomen
