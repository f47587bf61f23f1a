#include "house/HouseScreen.h"

#include "ads/RewardedRequest.h"
#include "platform/core/Engine.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen::house {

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

bool OpenFromAds(Engine& /*engine*/) {
  return false;  // nothing there yet: the house has no prop offers
}

bool GoldOfferCompleted(Engine& /*engine*/) {
  return false;  // nothing there yet: the house has no gold offer
}

bool ButtonAd(Engine& /*engine*/) {
  // Until the house offers its props: the video is asked for, and its reward
  // reaches OpenFromAds above.
  return RequestRewardedVideo(kPropPlacement);
}

}  // namespace fenomen::house
