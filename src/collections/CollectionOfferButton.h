#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The watch button of one item of the collection offer: chooses its item on
// the offer and asks for the video of placement 22.
class CollectionOfferButton : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kPlacement = 22;

  Ref<ViewObject> col;  // the item object this button belongs to

  void ShowAd();
};

}  // namespace fenomen
