/*
 * Runs the milestone panel: compares the saved follower count with a table of thresholds, marks
 * the rows reached or claimed, and pays a row's reward once. Each claim is a key of its own in the
 * PrefStore, and the key's presence alone means claimed. MileStoneChecker has to run before
 * MileCompleteCheck, since the first switches off the buttons of claimed rows and the second
 * scrolls to the first button still on. Milestones count from 1 and the arrays from 0, so
 * milestone n uses index n - 1.
 */
#include "progression/MileStoneManager.h"

#include <fmt/format.h>

#include <string>

#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "followers/FollowerFormat.h"
#include "house/HouseScreen.h"
#include "level/FenomenManager.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "progression/MilestoneTable.h"
#include "progression/RewardNotification.h"
#include "state/Keys.h"
#include "wardrobe/Wardrobe.h"

namespace fenomen {

namespace {

constexpr float kScrollSeconds = 0.3f;
constexpr double kGoldShowSeconds = 1.8;

void SetShown(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetChildShown(const Ref<ViewObject>& parent, int child, bool shown) {
  if (!parent) return;
  if (ViewObject* c = parent->Child(child)) c->SetActive(shown);
}

}  // namespace

void MileStoneManager::Awake() {
  instance = Ref<MileStoneManager>(*this);
  // The thresholds have to be in place before Start, whose first check already compares against
  // them.
  mileCount = MilestoneTable::LoadOrLog(GetEngine().Config().assetsDir, GetLog()).Thresholds();
}

void MileStoneManager::Start() {
  ViewObject* holder = GetEngine().FindWithTag("Caution");
  caution = Ref<ViewObject>(holder != nullptr ? holder->Child(1) : nullptr);
  if (!caution)
    GetLog().Warning("MileStoneManager: no marker (child 1 of the object tagged Caution)");
  MileStoneChecker();
  MileCompleteCheck();
  // Until this is set, OnEnable only refreshes the counters.
  checked_ = true;
}

void MileStoneManager::OnEnable() {
  // The first showing checks in Start; a later one may follow an answer that
  // reached a milestone, so it checks again.
  if (checked_) {
    MileStoneChecker();
    MileCompleteCheck();
  }
  RefreshCounters();
}

void MileStoneManager::OnDisable() {
  // A gold effect cut short by closing still leaves the counter right.
  if (goldShowPending_) {
    goldShowPending_ = false;
    if (GoldManager* wallet = GoldManager::instance.Get()) wallet->UpdateGold();
  }
}

// Counts keys by presence and not by value, because a claim stores 0.
int MileStoneManager::ClaimedCount(const PrefStore& store) {
  int claimed = 0;
  for (int n = 1; n <= kRows; ++n) {
    if (keys::Mile(n).Has(store)) ++claimed;
  }
  return claimed;
}

// Meeting the threshold exactly is enough: at a threshold of 1000, 1000 followers reach it and 999
// do not.
bool MileStoneManager::Reached(int n) const {
  return keys::Follower.Get(Store()) >= static_cast<float>(mileCount.at(n - 1));
}

bool MileStoneManager::Claimed(int n) const {
  return keys::Mile(n).Has(Store());
}

void MileStoneManager::MileStoneChecker() {
  for (int n = 1; n <= kRows; ++n) {
    if (!Reached(n)) continue;
    SetChildShown(mile[n - 1], 0, false);
    SetChildShown(mile[n - 1], 1, true);
    if (n == 1) SetShown(hand2, true);
  }
  // Runs as a second pass because a claimed row is normally a reached one too: for row 1 the loop
  // above has just shown hand2, and this one hides it again.
  for (int n = 1; n <= kRows; ++n) {
    if (!Claimed(n)) continue;
    if (Button* button = mileB[n - 1].Get()) button->SetEnabled(false);
    SetShown(mileTick[n - 1], true);
    SetShown(mileNot[n - 1], false);
    if (n == 1) {
      SetShown(hand, false);
      SetShown(hand2, false);
    }
  }
  RefreshCounters();
}

void MileStoneManager::MileCompleteCheck() {
  if (!milestoneContainer) return;
  for (int n = 1; n <= kRows; ++n) {
    const Button* button = mileB[n - 1].Get();
    // An enabled button stands for an unclaimed row, whether reached or not. With rows 1 and 2
    // claimed, the list slides to row 3.
    if (button == nullptr || !button->Enabled()) continue;
    if (const auto y = progression::MilestoneScrollY(n)) {
      // Ends the previous slide first, so two tweens never pull the list to different places.
      scroll_.Kill();
      scroll_ = GetEngine().GetTweens().MoveLocalY(*milestoneContainer, *y, kScrollSeconds);
    }
    return;
  }
}

bool MileStoneManager::Claim(int n) {
  // The range is tested first, as n goes on to index the row arrays. A repeated tap ends here too,
  // with nothing paid.
  if (n < 1 || n > kRows || Claimed(n)) return false;
  if (!Reached(n)) {
    GetLog().Warning("MileStoneManager: milestone {} is not reached yet; nothing paid", n);
    return false;
  }
  {
    // The claim and what it pays reach the save together: a process killed
    // at any moment keeps both or neither.
    PrefStore::Batch batch(Store());
    // Paying comes before the key is written: a reward that cannot be granted leaves the milestone
    // unclaimed, so it can be tried again later.
    if (!GiveReward(n)) return false;
    keys::Mile(n).Set(Store(), 0.0f);
  }
  // Reported once it is paid, never for a claim that paid nothing.
  GetEngine().Services().GetProductAnalytics().Progression(ProgressionStatus::Start, "Milestones",
                                                           progression::MilestoneEventName(n));
  // Has to happen before MileCompleteCheck below, which would otherwise stop at this same row.
  if (Button* button = mileB[n - 1].Get()) button->SetEnabled(false);
  SetShown(caution, false);
  SetShown(mileTick[n - 1], true);
  SetShown(mileNot[n - 1], false);
  if (n == 1) {
    SetShown(hand, false);
    SetShown(hand2, false);
  }
  if (RewardNotification* marker = RewardNotification::instance.Get()) {
    marker->MilestoneCautionCheck();
  }
  // The list moves on to the next milestone to claim.
  MileCompleteCheck();
  return true;
}

// True only when the reward was granted, as Claim records the milestone on that answer.
bool MileStoneManager::GiveReward(int n) {
  Engine& engine = GetEngine();
  const progression::MilestoneReward reward = progression::RewardOf(n);
  FenomenManager* level = FenomenManager::instance.Get();
  switch (reward.kind) {
    case progression::MilestoneReward::Kind::Gold: {
      GoldManager* wallet = GoldManager::instance.Get();
      if (wallet == nullptr) return false;
      // The gold is added without refreshing the counter, which GoldEffect does once the effect
      // has played for 1.8 seconds.
      wallet->GiveGoldDontUpdate(reward.gold, gold_source::kMilestone);
      const Ref<ViewObject> effect = n == 1 ? mile1Gold : n == 3 ? mile3Gold : mile6Gold;
      StartRoutine(GoldEffect(effect));
      return true;
    }
    case progression::MilestoneReward::Kind::Prop:
      // Looked up before anything opens, so this failure leaves the screen as it was.
      if (house::Screen(engine) == nullptr) {
        GetLog().Warning("MileStoneManager: no house on stage for milestone {}'s {}", n,
                         reward.name);
        return false;
      }
      if (level != nullptr) level->tweenSkinCheckBool = false;
      house::Open(engine);
      house::MansionOpen(engine);
      return house::GrantProp(engine, reward.name);
    case progression::MilestoneReward::Kind::Costume:
      // The costume is granted before the house opens, so a refusal opens nothing.
      if (!wardrobe::WinCostume(engine, reward.name)) {
        GetLog().Warning("MileStoneManager: the wardrobe cannot grant milestone {}'s {} yet", n,
                         reward.name);
        return false;
      }
      if (level != nullptr) level->tweenSkinCheckBool = false;
      house::Open(engine);
      return true;
  }
  return false;
}

// Takes the Ref by value because the routine lives on after GiveReward has returned. While
// goldShowPending_ is true, OnDisable does the counter update in its place.
Routine MileStoneManager::GoldEffect(Ref<ViewObject> effect) {
  SetShown(effect, true);
  goldShowPending_ = true;
  co_await Seconds(kGoldShowSeconds);
  goldShowPending_ = false;
  if (GoldManager* wallet = GoldManager::instance.Get()) wallet->UpdateGold();
  RefreshCounters();
  // It has played: it does not come back while this panel lives.
  if (ViewObject* shown = effect.Get()) GetEngine().Destroy(*shown);
}

void MileStoneManager::RefreshCounters() {
  if (Text* text = followerText.Get()) {
    text->SetText(FollowerSimplifier(keys::Follower.Get(Store())));
  }
  if (Text* text = goldText.Get()) text->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
}

void MileStoneManager::Bind(Registry& registry) {
  auto type = registry.Add<MileStoneManager>("MileStoneManager");
  type.Field("hand", &MileStoneManager::hand)
      .Field("hand2", &MileStoneManager::hand2)
      .Field("mile1Gold", &MileStoneManager::mile1Gold)
      .Field("mile3Gold", &MileStoneManager::mile3Gold)
      .Field("mile6Gold", &MileStoneManager::mile6Gold)
      .Field("milestoneContainer", &MileStoneManager::milestoneContainer)
      .Field("followerText", &MileStoneManager::followerText)
      .Field("goldText", &MileStoneManager::goldText)
      .Op("MileStoneChecker", &MileStoneManager::MileStoneChecker)
      .Op("MileCompleteCheck", &MileStoneManager::MileCompleteCheck);
  // Registers each row's fields and claim operation by number: row 1 gives mile1, mile1B,
  // mile1tick, mile1Not and Mile1Reward. The lambdas capture the number by value, since they are
  // used after the loop variable is gone.
  for (int n = 1; n <= kRows; ++n) {
    const std::size_t i = static_cast<std::size_t>(n) - 1;
    type.Field(fmt::format("mile{}", n),
               [i](MileStoneManager& m) -> Ref<ViewObject>& { return m.mile[i]; })
        .Field(fmt::format("mile{}B", n),
               [i](MileStoneManager& m) -> Ref<Button>& { return m.mileB[i]; })
        .Field(fmt::format("mile{}tick", n),
               [i](MileStoneManager& m) -> Ref<ViewObject>& { return m.mileTick[i]; })
        .Field(fmt::format("mile{}Not", n),
               [i](MileStoneManager& m) -> Ref<ViewObject>& { return m.mileNot[i]; })
        .Op(fmt::format("Mile{}Reward", n), [n](MileStoneManager& m) { m.Claim(n); });
  }
}

}  // namespace fenomen
