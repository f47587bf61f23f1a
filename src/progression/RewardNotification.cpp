/*
 * Decides whether the milestone marker is lit by comparing the saved follower count with the
 * thresholds and the saved claims. Awake fills mileCount and has to run before AnyToClaim, because
 * the initial zeros would make every milestone look reached. MilestoneCautionCheck finds the
 * marker, clears what was showing and then applies the answer.
 */
#include "progression/RewardNotification.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "progression/MilestoneTable.h"
#include "state/Keys.h"

namespace fenomen {

void RewardNotification::Awake() {
  instance = Ref<RewardNotification>(*this);
  mileCount = MilestoneTable::LoadOrLog(GetEngine().Config().assetsDir, GetLog()).Thresholds();
}

void RewardNotification::Start() {
  // The first two levels teach the choice; the marker waits.
  const int scene = GetEngine().ActiveSceneIndex();
  if (scene != 1 && scene != 2) MilestoneCautionCheck();
}

bool RewardNotification::AnyToClaim() const {
  const float followers = keys::Follower.Get(Store());
  for (int n = 1; n <= progression::kMilestones; ++n) {
    // A count equal to the threshold is enough. A claim is recognised by its key being present,
    // whatever value it holds.
    if (followers >= static_cast<float>(mileCount[n - 1]) && !keys::Mile(n).Has(Store())) {
      return true;
    }
  }
  return false;
}

void RewardNotification::MilestoneCautionCheck() {
  ViewObject* holder = GetEngine().FindWithTag("Caution");
  notif = Ref<ViewObject>(holder != nullptr ? holder->Child(1) : nullptr);
  // Switched off before the test, so a marker lit by an earlier check goes dark once nothing is
  // left to claim.
  if (notif) notif->SetActive(false);
  ViewObject& self = GetObject();
  if (ViewObject* first = self.Child(0)) {
    if (ViewObject* glow = first->Child(1)) glow->SetActive(false);
  }
  if (ViewObject* second = self.Child(1)) second->SetActive(false);
  if (notif && AnyToClaim()) notif->SetActive(true);
}

void RewardNotification::Bind(Registry& registry) {
  registry.Add<RewardNotification>("RewardNotification")
      .Op("MilestoneCautionCheck", &RewardNotification::MilestoneCautionCheck);
}

}  // namespace fenomen
