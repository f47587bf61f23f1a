/*
 * Follows the zone under the needle, fixes its gold when the player claims, and pays it after the
 * rewarded video. The amount moves one way: the trigger sets tempGold, GoldAmount copies it to
 * rewardGold, and RewardTake gives rewardGold to the wallet. GoldAmount therefore has to run
 * before the reward arrives, or an earlier amount is paid, 0 at first.
 */
#include "progression/CollisionIndicator.h"

#include <vector>

#include "ads/RewardedRequest.h"
#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/TriggerArea2D.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "progression/ProgressionRules.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

constexpr int kPlacement = 4;
constexpr int kActionsChild = 2;
constexpr int kPanelGenerations = 4;

// Walks the subtree with its own stack instead of recursion. Components are covered as well as
// objects, since a tween may be attached to either.
void KillTweensUnder(Tweens& tweens, ViewObject& top) {
  std::vector<ViewObject*> open = {&top};
  while (!open.empty()) {
    ViewObject* o = open.back();
    open.pop_back();
    tweens.KillTweensOf(*o);
    for (const auto& component : o->Components())
      tweens.KillTweensOf(*component);
    for (const auto& child : o->Children())
      open.push_back(child.get());
  }
}

}  // namespace

void CollisionIndicator::Awake() {
  instance = Ref<CollisionIndicator>(*this);
}

// Clearing paid_ and bringing back the buttons and the needle lets a panel that is shown again pay
// again.
void CollisionIndicator::OnEnable() {
  paid_ = false;
  SetActions(true);
  if (goldBlast) goldBlast->SetActive(false);
  SetNeedleOn(true);
}

// Only entering a zone counts, so between two zones the last one entered still holds. Objects with
// any other tag leave the amount alone.
void CollisionIndicator::OnTriggerEnter2D(ViewObject& other) {
  const auto gold = progression::ZoneGold(other.Tag());
  if (!gold) return;
  tempGold = *gold;
  if (Text* text = tempText.Get()) text->SetText(std::to_string(tempGold));
}

void CollisionIndicator::GoldAmount() {
  rewardGold = tempGold;
}

void CollisionIndicator::RewardTake() {
  // One video, one payment, however often its reward is reported.
  if (paid_) return;
  // Set before the wallet is called, so a second report arriving during the steps below already
  // stops at the check above.
  paid_ = true;
  SetActions(false);
  StopPanelTweens();
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGold(rewardGold, gold_source::kMultiplier);
  }
  for (const Ref<ViewObject>& blast : {blast1, blast2, goldBlast}) {
    if (blast) blast->SetActive(true);
  }
  SetNeedleOn(false);
  if (keys::PanelNew.Get(Store()) == 1) Invoke("TextUpdateDis", kGoldTextDelay);
}

// Pays nothing itself; the gold comes only through RewardTake.
void CollisionIndicator::IndicatorReward() {
  StopPanelTweens();
  RequestRewardedVideo(kPlacement);
}

void CollisionIndicator::PanelCLose() {
  if (ViewObject* panel = Ancestor(kPanelGenerations)) panel->SetActive(false);
}

// Reads the saved balance rather than adding rewardGold to the text, so the display matches the
// store whatever else changed it.
void CollisionIndicator::TextUpdateDis() {
  ViewObject* display = GetEngine().FindWithTag("GoldDis");
  if (display == nullptr) return;
  if (Text* text = display->Get<Text>()) {
    text->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
  }
}

void CollisionIndicator::StopPanelTweens() {
  // Only the panel's own: a coin burst or a house scroll elsewhere must not
  // freeze where it is.
  if (ViewObject* panel = Ancestor(kPanelGenerations)) {
    KillTweensUnder(GetEngine().GetTweens(), *panel);
  }
}

// Counts parents upward: 0 gives the needle's own object, 1 its parent. Null when the hierarchy
// ends sooner, which the callers check.
ViewObject* CollisionIndicator::Ancestor(int generations) const {
  ViewObject* o = &GetObject();
  for (int i = 0; i < generations && o != nullptr; ++i)
    o = o->Parent();
  return o;
}

void CollisionIndicator::SetActions(bool shown) {
  ViewObject* multiplier = Ancestor(2);
  if (ViewObject* actions = multiplier != nullptr ? multiplier->Child(kActionsChild) : nullptr) {
    actions->SetActive(shown);
  }
}

void CollisionIndicator::SetNeedleOn(bool on) {
  if (Image* image = GetObject().Get<Image>()) image->SetEnabled(on);
  if (TriggerArea2D* area = GetObject().Get<TriggerArea2D>()) area->SetEnabled(on);
}

void CollisionIndicator::Bind(Registry& registry) {
  registry.Add<CollisionIndicator>("CollisionIndicator")
      .Field("tempGold", &CollisionIndicator::tempGold)
      .Field("tempText", &CollisionIndicator::tempText)
      .Field("blast1", &CollisionIndicator::blast1)
      .Field("blast2", &CollisionIndicator::blast2)
      .Field("goldBlast", &CollisionIndicator::goldBlast)
      .Op("GoldAmount", &CollisionIndicator::GoldAmount)
      .Op("RewardTake", &CollisionIndicator::RewardTake)
      .Op("IndicatorReward", &CollisionIndicator::IndicatorReward)
      .Op("PanelCLose", &CollisionIndicator::PanelCLose)
      .Op("TextUpdateDis", &CollisionIndicator::TextUpdateDis);
}

}  // namespace fenomen
