#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The shampoo sponsor's clip (child 0 of the object tagged "SponsorShampoo"):
// each time it shows, the variant of the last deal taken.
class SponsorShampoo : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> shampoo1, shampoo2, shampoo3;

  void OnEnable() override;
  void PanelClose();
};

}  // namespace fenomen
