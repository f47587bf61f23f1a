#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The cream sponsor's clip (child 0 of the object tagged "SponsorCream"):
// each time it shows, the variant of the last deal taken.
class SponsorCream : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> cream1, cream2, cream3;

  void OnEnable() override;
  void PanelClose();
};

}  // namespace fenomen
