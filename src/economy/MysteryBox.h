#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The mystery box's button: the girl statue is won ("GirlStatue" = 1) and
// the house opens on it in the mansion view.
class MysteryBox : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The pop-up that holds the box: it closes once the box is opened, so
  // coming back from the house shows no box to open again.
  Ref<ViewObject> panel;

  void MysteryBoxButton();
};

}  // namespace fenomen
