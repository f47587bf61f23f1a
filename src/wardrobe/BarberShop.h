#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Animator;
class Registry;
class ViewObject;

// The barber and shower panels: two treatments, each button good for one
// press; the second one pressed plays the state that finishes both. Closing
// the shower panel gives the house her fresh default look.
class BarberShop : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> barberShopPanel;
  Ref<Animator> barberShop;
  Ref<ViewObject> buttonleft, buttonright;

  void ButtonLeft();
  void ButtonRight();
  // The barber's way out: "DefaultWoman" is stored and the panel hides.
  void PanelClose();
  // The shower's: "WomanDefault2" is stored and the panel closes.
  void PanelCloseShower();
  void PanelCloseLulette();

 private:
  void Play(const char* state);
};

}  // namespace fenomen
