/*
 * Chooses the barber's animation from the button pressed and the state of the other one, and hides
 * the panels, storing a key on two of the three ways out. The choice rests on the other button's
 * interactable flag, which is read here but not set.
 */
#include "wardrobe/BarberShop.h"

#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

// A button that has not been used yet.
bool StillPressable(const Ref<ViewObject>& object) {
  // A missing object or Button counts as used, which leads to the finishing state.
  const Button* button = object ? object->Get<Button>() : nullptr;
  return button != nullptr && button->interactable;
}

}  // namespace

void BarberShop::Play(const char* state) {
  if (barberShop) barberShop->Play(state);
}

void BarberShop::ButtonLeft() {
  // Left first plays "Hair", and right after it "Hair_MakeUp2"; right first plays "MakeUpBarber",
  // and left after it "MakeUpBarber3".
  Play(StillPressable(buttonright) ? "Hair" : "MakeUpBarber3");
}

void BarberShop::ButtonRight() {
  Play(StillPressable(buttonleft) ? "MakeUpBarber" : "Hair_MakeUp2");
}

void BarberShop::PanelClose() {
  keys::DefaultWoman.Set(Store(), 1);
  if (barberShopPanel) barberShopPanel->SetActive(false);
}

void BarberShop::PanelCloseShower() {
  keys::WomanDefault2.Set(Store(), 1);
  GetObject().SetActive(false);
}

void BarberShop::PanelCloseLulette() {
  // Unlike the other two ways out, this one stores nothing.
  GetObject().SetActive(false);
}

void BarberShop::Bind(Registry& registry) {
  registry.Add<BarberShop>("BarberShop")
      .Field("barberShopPanel", &BarberShop::barberShopPanel)
      .Field("barberShop", &BarberShop::barberShop)
      .Field("buttonleft", &BarberShop::buttonleft)
      .Field("buttonright", &BarberShop::buttonright)
      .Op("ButtonLeft", &BarberShop::ButtonLeft)
      .Op("ButtonRight", &BarberShop::ButtonRight)
      .Op("PanelClose", &BarberShop::PanelClose)
      .Op("PanelCloseShower", &BarberShop::PanelCloseShower)
      .Op("PanelCloseLulette", &BarberShop::PanelCloseLulette);
}

}  // namespace fenomen
