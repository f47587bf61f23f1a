/*
 * Shows the cream clip variant matching the stored deal whenever the object is enabled.
 */
#include "ads/SponsorCream.h"

#include "ads/SponsorDeals.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void SponsorCream::OnEnable() {
  // The deal is read at this moment, so it must be stored before the clip's object is activated.
  sponsors::ShowDealVariant(*this, sponsors::Sponsor::Cream, cream1.Get(), cream2.Get(),
                            cream3.Get());
}

void SponsorCream::PanelClose() {
  // Hides the whole clip object, not just the variant.
  GetObject().SetActive(false);
}

void SponsorCream::Bind(Registry& registry) {
  registry.Add<SponsorCream>("SponsorCream")
      .Field("cream1", &SponsorCream::cream1)
      .Field("cream2", &SponsorCream::cream2)
      .Field("cream3", &SponsorCream::cream3)
      .Op("PanelClose", &SponsorCream::PanelClose);
}

}  // namespace fenomen
