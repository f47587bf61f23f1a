/*
 * Forwards the cream panel's three buttons to the shared sponsor deals, with the sponsor fixed in
 * one constant. The panel itself only finds and keeps the clip that the free deals need.
 */
#include "ads/OfferCream.h"

#include "ads/SponsorDeals.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
constexpr sponsors::Sponsor kSponsor = sponsors::Sponsor::Cream;
}  // namespace

void OfferCream::Start() {
  creamCinematic = Ref<ViewObject>(sponsors::FindClip(GetEngine(), kSponsor));
}

// Looks the clip up again while the reference is empty, and returns null if the search found
// nothing.
ViewObject* OfferCream::Clip() {
  // A deal taken in the panel's very first frame comes before its Start.
  if (!creamCinematic) creamCinematic = Ref<ViewObject>(sponsors::FindClip(GetEngine(), kSponsor));
  return creamCinematic.Get();
}

void OfferCream::LeftButton() {
  sponsors::TakeFreeDeal(*this, kSponsor, sponsors::kLeftDeal, Clip());
}

void OfferCream::MidButton() {
  sponsors::TakeFreeDeal(*this, kSponsor, sponsors::kMiddleDeal, Clip());
}

// No clip is passed: the Cream reward shows it once the video has paid.
void OfferCream::RightButton() {
  sponsors::AskForVideoDeal(*this, kSponsor);
}

void OfferCream::Bind(Registry& registry) {
  registry.Add<OfferCream>("OfferCream")
      .Op("LeftButton", &OfferCream::LeftButton)
      .Op("MidButton", &OfferCream::MidButton)
      .Op("RightButton", &OfferCream::RightButton);
}

}  // namespace fenomen
