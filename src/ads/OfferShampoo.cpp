/*
 * Forwards the shampoo panel's three buttons to the shared sponsor deals; the constant below
 * decides whose deal is taken. Left and middle differ only in the deal they name, and both hand
 * over the clip.
 */
#include "ads/OfferShampoo.h"

#include "ads/SponsorDeals.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
constexpr sponsors::Sponsor kSponsor = sponsors::Sponsor::Shampoo;
}  // namespace

void OfferShampoo::Start() {
  shampooCinematic = Ref<ViewObject>(sponsors::FindClip(GetEngine(), kSponsor));
}

// Later calls reuse the stored reference, so the search is repeated only while it is empty.
ViewObject* OfferShampoo::Clip() {
  // A deal taken in the panel's very first frame comes before its Start.
  if (!shampooCinematic)
    shampooCinematic = Ref<ViewObject>(sponsors::FindClip(GetEngine(), kSponsor));
  return shampooCinematic.Get();
}

void OfferShampoo::LeftButton() {
  sponsors::TakeFreeDeal(*this, kSponsor, sponsors::kLeftDeal, Clip());
}

void OfferShampoo::MidButton() {
  sponsors::TakeFreeDeal(*this, kSponsor, sponsors::kMiddleDeal, Clip());
}

// Takes no clip, because the Shampoo reward looks after showing it when the video is paid for.
void OfferShampoo::RightButton() {
  sponsors::AskForVideoDeal(*this, kSponsor);
}

void OfferShampoo::Bind(Registry& registry) {
  registry.Add<OfferShampoo>("OfferShampoo")
      .Op("LeftButton", &OfferShampoo::LeftButton)
      .Op("MidButton", &OfferShampoo::MidButton)
      .Op("RightButton", &OfferShampoo::RightButton);
}

}  // namespace fenomen
