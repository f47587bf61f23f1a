/*
 * Shows the shampoo clip variant matching the stored deal whenever the object is enabled.
 */
#include "ads/SponsorShampoo.h"

#include "ads/SponsorDeals.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void SponsorShampoo::OnEnable() {
  // Reading the deal on each enable lets a later deal change the variant the next time the clip is
  // shown.
  sponsors::ShowDealVariant(*this, sponsors::Sponsor::Shampoo, shampoo1.Get(), shampoo2.Get(),
                            shampoo3.Get());
}

void SponsorShampoo::PanelClose() {
  // Hides the whole clip object.
  GetObject().SetActive(false);
}

void SponsorShampoo::Bind(Registry& registry) {
  registry.Add<SponsorShampoo>("SponsorShampoo")
      .Field("shampoo1", &SponsorShampoo::shampoo1)
      .Field("shampoo2", &SponsorShampoo::shampoo2)
      .Field("shampoo3", &SponsorShampoo::shampoo3)
      .Op("PanelClose", &SponsorShampoo::PanelClose);
}

}  // namespace fenomen
