/*
 * Closes the gift panel and pays its gold through the shared wallet, at most once per instance.
 */
#include "ads/OctopusLive.h"

#include "economy/GoldManager.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void OctopusLive::CloseAndGiveGold() {
  if (!GetObject().ActiveInHierarchy()) return;
  GetObject().SetActive(false);
  // Checked after hiding, so a panel shown again still closes but adds no gold.
  if (paid_) return;
  paid_ = true;
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGoldDontUpdate(kGold, gold_source::kLive);
  }
}

void OctopusLive::Bind(Registry& registry) {
  registry.Add<OctopusLive>("OctopusLive").Op("CloseAndGiveGold", &OctopusLive::CloseAndGiveGold);
}

}  // namespace fenomen
