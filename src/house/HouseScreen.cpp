/*
 * Lets other code reach the house without holding on to its objects. Screen calls find the root by
 * tag and walk down by child index; the remaining calls forward to HouseManager::instance. Both
 * are looked up anew on each call, so a missing house ends in null, false or no action.
 */
#include "house/HouseScreen.h"

#include "house/HouseManager.h"
#include "level/FenomenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen::house {

// Child order under the root matters, since the screen is found by index alone.
ViewObject* Screen(const Engine& engine) {
  ViewObject* root = engine.FindWithTag(kRootTag);
  return root != nullptr ? root->Child(kScreenChild) : nullptr;
}

bool IsShown(const Engine& engine) {
  const ViewObject* screen = Screen(engine);
  return screen != nullptr && screen->ActiveSelf();
}

void Open(Engine& engine, std::optional<float> stripX) {
  ViewObject* screen = Screen(engine);
  if (screen == nullptr) return;
  screen->SetActive(true);
  // Without a target the strip stays where it was.
  if (!stripX) return;
  if (ViewObject* strip = screen->Child(kStripChild)) {
    engine.GetTweens().MoveLocalX(*strip, *stripX, 1);
  }
}

bool ShowCollections(Engine& engine) {
  ViewObject* root = engine.FindWithTag(kRootTag);
  ViewObject* screen = root != nullptr ? root->Child(kCollectionsChild) : nullptr;
  if (screen == nullptr) return false;
  screen->SetActive(true);
  return true;
}

void Close(Engine& engine) {
  if (ViewObject* screen = Screen(engine)) screen->SetActive(false);
}

void MansionOpen(Engine& /*engine*/) {
  if (HouseManager* house = HouseManager::instance.Get()) house->MansionOpen();
}

void TweenAnimPause(Engine& /*engine*/) {
  if (HouseManager* house = HouseManager::instance.Get()) house->TweenAnimPause();
}

void HouseRoomLockCheck(Engine& /*engine*/) {
  if (HouseManager* house = HouseManager::instance.Get()) house->HouseRoomLockCheck();
}

// False covers both a missing house and a handler the manager refuses.
bool GrantProp(Engine& /*engine*/, std::string_view handler) {
  HouseManager* house = HouseManager::instance.Get();
  return house != nullptr && house->GrantProp(handler);
}

bool ShowStatue(Engine& engine) {
  HouseManager* house = HouseManager::instance.Get();
  if (house == nullptr) return false;
  // Cleared before Open, because showing the screen can make ListManager run HouseManager::Enable.
  if (FenomenManager* level = FenomenManager::instance.Get()) level->tweenSkinCheckBool = false;
  Open(engine);
  // Comes after Open, so it also stops a drift that opening may have started.
  house->MansionOpen();
  return true;
}

bool DressHeroine(Engine& /*engine*/) {
  HouseManager* house = HouseManager::instance.Get();
  if (house == nullptr) return false;
  // She is dressed first; the slide then picks its target from the same HeroineLook choice.
  house->WomanCostumeCheck();
  house->TweenSkinCheck();
  return true;
}

// True means the request reached the manager, not that a prop arrived.
bool OpenFromAds(Engine& /*engine*/) {
  HouseManager* house = HouseManager::instance.Get();
  if (house == nullptr) return false;
  house->OpenFromAds();
  return true;
}

// Here too, the result only tells whether a manager was there to call.
bool GoldOfferCompleted(Engine& /*engine*/) {
  HouseManager* house = HouseManager::instance.Get();
  if (house == nullptr) return false;
  house->GoldOfferCompleted();
  return true;
}

bool ButtonAd(Engine& /*engine*/) {
  HouseManager* house = HouseManager::instance.Get();
  if (house == nullptr) return false;
  house->ButtonAd();
  return true;
}

}  // namespace fenomen::house
