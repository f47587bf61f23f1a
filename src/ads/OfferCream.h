#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The cream sponsor's offer panel (child 1 of "SponsorshipHolder"): three
// deals, the left and middle ones paying 100 gold at once, the right one a
// rewarded video (placement 20) paying 200; each shows the sponsor's clip.
class OfferCream : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> creamCinematic;  // the clip, found before the first frame

  void Start() override;
  void LeftButton();
  void MidButton();
  void RightButton();

 private:
  ViewObject* Clip();
};

}  // namespace fenomen
