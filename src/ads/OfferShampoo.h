#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The shampoo sponsor's offer panel (child 0 of "SponsorshipHolder"): three
// deals, the left and middle ones paying 100 gold at once, the right one a
// rewarded video (placement 19) paying 200; each shows the sponsor's clip.
class OfferShampoo : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> shampooCinematic;  // the clip, found before the first frame

  void Start() override;
  void LeftButton();
  void MidButton();
  void RightButton();

 private:
  ViewObject* Clip();
};

}  // namespace fenomen
