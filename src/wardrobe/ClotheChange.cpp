/*
 * Counts changes, plays the disco state on the object's own animator and puts a set of pieces back
 * to their starting visibility. CounterCheck plays whatever the counter holds; Restart is what
 * clears it.
 */
#include "wardrobe/ClotheChange.h"

#include "platform/core/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void ClotheChange::CounterUp() {
  ++counter;
}

void ClotheChange::CounterCheck() {
  Animator* animator = GetObject().Get<Animator>();
  if (animator == nullptr) return;
  animator->Restart();
  animator->Play(kDisco);
}

void ClotheChange::ClosePanel() {
  GetObject().SetActive(false);
}

void ClotheChange::Restart() {
  counter = 0;
  for (const Ref<ViewObject>& piece : listClose) {
    if (piece) piece->SetActive(false);
  }
  // Opening comes after closing, so a piece in both lists ends up shown.
  for (const Ref<ViewObject>& piece : listOpen) {
    if (piece) piece->SetActive(true);
  }
}

void ClotheChange::Bind(Registry& registry) {
  registry.Add<ClotheChange>("ClotheChange")
      .Field("counter", &ClotheChange::counter)
      .Field("listClose", &ClotheChange::listClose)
      .Field("listOpen", &ClotheChange::listOpen)
      .Op("CounterUp", &ClotheChange::CounterUp)
      .Op("CounterCheck", &ClotheChange::CounterCheck)
      .Op("ClosePanel", &ClotheChange::ClosePanel)
      .Op("Restart", &ClotheChange::Restart);
}

}  // namespace fenomen
