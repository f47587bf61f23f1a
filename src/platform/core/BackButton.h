#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"

namespace fenomen {

// Marks the Button on the same object as what the back key presses (Escape
// on the desktop, the back button of a phone): a panel's close button. The
// topmost active, enabled one takes the press (see Input).
class BackButton : public Behaviour {
 public:
  static void Bind(Registry& registry) { registry.Add<BackButton>("BackButton"); }
};

}  // namespace fenomen
