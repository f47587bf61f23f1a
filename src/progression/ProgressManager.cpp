/*
 * Picks the gift bar for the live follower count and stores which bar was shown. OnEnable filters
 * out the cases where no bar is due and then calls BarCheck, while OpenBar enters BarCheck
 * directly and skips those filters. The keys written by BarCheck are the ones it reads on later
 * calls to hold back lower bars.
 */
#include "progression/ProgressManager.h"

#include "followers/Follower.h"
#include "level/CustomUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "progression/ProgressionRules.h"
#include "state/Keys.h"

namespace fenomen {

void ProgressManager::Awake() {
  instance = Ref<ProgressManager>(*this);
  if (bars.size() < static_cast<std::size_t>(progression::kGiftBars)) {
    GetLog().Warning("ProgressManager: {} gift bars, expected {}; the missing ones never show",
                     bars.size(), progression::kGiftBars);
  }
}

void ProgressManager::OnEnable() {
  // A wrong answer, the first level and the clean screen choose no bar; the
  // level flow's OpenBar still does.
  if (GetEngine().ActiveSceneIndex() == 1) return;
  if (keys::Answer.Get(Store()) != 1 || CustomUI::isCustom) return;
  BarCheck();
}

void ProgressManager::BarCheck() {
  PrefStore& store = Store();
  const auto band = progression::GiftBandFor(Follower::LiveCount(store));
  if (!band) return;
  // Showing bar 3 stores Bar3, and band 2 is blocked by that same key. A player who drops from
  // 120,000 to 90,000 followers therefore gets no bar.
  if (band->blockedByBar != 0 && keys::Bar(band->blockedByBar).Get(store) != 0) return;
  const auto n = static_cast<std::size_t>(band->index);
  // Checked before anything is hidden or stored, so a list that is too short leaves both the bars
  // and the save untouched.
  if (n >= bars.size()) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (ViewObject* bar = bars[i].Get()) bar->SetActive(false);
  }
  if (ViewObject* bar = bars[n].Get()) bar->SetActive(true);
  // Bar 0 has no key of its own, since no lower band exists for it to block.
  if (band->storesBar != 0) keys::Bar(band->storesBar).Set(store, 1);
}

void ProgressManager::CloseBars() {
  for (const Ref<ViewObject>& bar : bars) {
    if (bar) bar->SetActive(false);
  }
}

void ProgressManager::Bind(Registry& registry) {
  registry.Add<ProgressManager>("ProgressManager")
      .Field("bars", &ProgressManager::bars)
      .Op("BarCheck", &ProgressManager::BarCheck)
      .Op("OpenBar", &ProgressManager::OpenBar)
      .Op("CloseBars", &ProgressManager::CloseBars);
}

}  // namespace fenomen
