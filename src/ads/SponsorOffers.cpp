#include "ads/SponsorOffers.h"

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen::sponsors {

bool ShowClip(Engine& /*engine*/, Sponsor /*sponsor*/) {
  return false;  // nothing there yet: no sponsor clips
}

bool CloseOffer(Engine& engine, Sponsor sponsor) {
  ViewObject* holder = engine.FindWithTag(kHolderTag);
  ViewObject* offer =
      holder != nullptr ? holder->Child(sponsor == Sponsor::Shampoo ? 0 : 1) : nullptr;
  if (offer == nullptr) return false;
  offer->SetActive(false);
  return true;
}

}  // namespace fenomen::sponsors
