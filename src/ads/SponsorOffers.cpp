/*
 * Finds a sponsor's clip or offer panel by tag, then switches it on or off.
 */
#include "ads/SponsorOffers.h"

#include "ads/SponsorDeals.h"
#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen::sponsors {

bool ShowClip(Engine& engine, Sponsor sponsor) {
  ViewObject* clip = FindClip(engine, sponsor);
  if (clip == nullptr) return false;
  // Activating the clip makes it choose its variant, so the deal must already be stored.
  clip->SetActive(true);
  return true;
}

bool CloseOffer(Engine& engine, Sponsor sponsor) {
  ViewObject* holder = engine.FindWithTag(kHolderTag);
  ViewObject* offer =
      holder != nullptr ? holder->Child(sponsor == Sponsor::Shampoo ? 0 : 1) : nullptr;
  // Covers both a missing holder and a missing child.
  if (offer == nullptr) return false;
  offer->SetActive(false);
  return true;
}

}  // namespace fenomen::sponsors
