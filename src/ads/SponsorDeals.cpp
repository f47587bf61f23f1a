/*
 * Carries a sponsor deal from the offer panel to the clip. A free deal pays gold, stores its
 * number and shows the clip at once; a video deal only requests the video here. When the clip is
 * enabled, ShowDealVariant reads the stored number and picks the variant.
 */
#include "ads/SponsorDeals.h"

#include "ads/RewardedRequest.h"
#include "economy/GoldManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"
#include "state/Keys.h"

namespace fenomen::sponsors {

namespace {

const IntKey& DealKey(Sponsor sponsor) {
  return sponsor == Sponsor::Shampoo ? keys::SponsorShampoo : keys::SponsorCream;
}

}  // namespace

int VideoPlacement(Sponsor sponsor) {
  return sponsor == Sponsor::Shampoo ? 19 : 20;
}

const char* ClipTag(Sponsor sponsor) {
  return sponsor == Sponsor::Shampoo ? "SponsorShampoo" : "SponsorCream";
}

ViewObject* FindClip(Engine& engine, Sponsor sponsor) {
  ViewObject* holder = engine.FindWithTag(ClipTag(sponsor));
  // A missing holder gives null, which callers must check.
  return holder != nullptr ? holder->Child(0) : nullptr;
}

void TakeFreeDeal(Behaviour& offer, Sponsor sponsor, int deal, ViewObject* clip) {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGold(kFreeDealGold, gold_source::kSponsor);
  }
  // Stored before the clip is activated, because the clip reads the deal in its OnEnable.
  DealKey(sponsor).Set(offer.Store(), deal);
  if (clip != nullptr) clip->SetActive(true);
  offer.GetObject().SetActive(false);
}

void AskForVideoDeal(Behaviour& offer, Sponsor sponsor) {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  // The stored deal is not touched here, so asking for the video alone does not change the
  // variant.
  if (!RequestRewardedVideo(VideoPlacement(sponsor))) {
    offer.GetLog().Warning("{}: no ad controller on stage for placement {}", offer.TypeName(),
                           VideoPlacement(sponsor));
  }
}

void ShowDealVariant(Behaviour& clip, Sponsor sponsor, ViewObject* first, ViewObject* second,
                     ViewObject* third) {
  const int deal = DealKey(sponsor).Get(clip.Store());
  // Any other value leaves the variants as they were.
  if (deal < kLeftDeal || deal > kVideoDeal) return;
  ViewObject* variants[] = {first, second, third};
  for (int i = 0; i < 3; ++i) {
    // Deals count from 1 and the array from 0: deal 2 activates only variants[1]. Unset references
    // are skipped.
    if (variants[i] != nullptr) variants[i]->SetActive(i + 1 == deal);
  }
}

}  // namespace fenomen::sponsors
