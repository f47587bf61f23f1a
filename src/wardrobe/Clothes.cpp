/*
 * Plays one outfit slot's progress bar from empty each time the slot is enabled. OnEnable raises
 * the count of showings and starts Fill, which turns the count into a target and moves the cover
 * and the text towards it frame by frame. Past full, Fill also opens the offer through the
 * ClothesHandler on the slot's parent and resets count, cover and text.
 */
#include "wardrobe/Clothes.h"

#include "platform/core/Image.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"
#include "wardrobe/ClothesHandler.h"
#include "wardrobe/OutfitRules.h"

namespace fenomen {

void Clothes::OnEnable() {
  PrefStore& store = Store();
  // The outfit progress has started again: the count does too.
  if (keys::FirstOpen.Get(store) == 1) {
    // ClothesHandler::FirstOpen stores the 1; clearing it here limits the reset to one showing.
    // The increment below then makes this showing number 1.
    counter = 0;
    keys::FirstOpen.Set(store, 0);
  }
  ++counter;
  StartRoutine(Fill());
}

Image* Clothes::Cover() const {
  ViewObject* cover = GetObject().Child(kCoverChild);
  return cover != nullptr ? cover->Get<Image>() : nullptr;
}

void Clothes::SetProgress(float progress) {
  // The cover's fill is the part still hidden: progress 0.15 leaves 0.85 of it.
  if (Image* cover = Cover()) cover->SetFill(1 - progress);
  if (textFill) textFill->SetText(wardrobe::ProgressText(progress));
}

Routine Clothes::Fill() {
  const float target = wardrobe::ProgressTarget(fillRate, counter);
  float progress = 0;
  while (progress < target) {
    progress += wardrobe::kProgressStep;
    SetProgress(progress);
    co_await NextFrame();
  }
  // Exactly 1 is not yet full; only a progress above 1 goes on to the offer.
  if (progress <= 1) co_return;
  // Full: the slot's offer opens and the slot starts over.
  if (shut1) shut1->SetActive(false);
  if (shut2) shut2->SetActive(false);
  if (effect) effect->SetActive(true);
  ViewObject* parent = GetObject().Parent();
  if (ClothesHandler* handler = parent != nullptr ? parent->Get<ClothesHandler>() : nullptr) {
    handler->OpenFill();
  }
  co_await Seconds(0.5);
  // The next OnEnable raises this to 0.
  counter = -1;
  if (Image* cover = Cover()) cover->SetFill(1);
  if (textFill) textFill->SetText(wardrobe::ProgressText(0));
  co_await Seconds(0.5);
  if (effect) effect->SetActive(false);
}

void Clothes::Bind(Registry& registry) {
  registry.Add<Clothes>("Clothes")
      .Field("textFill", &Clothes::textFill)
      .Field("effect", &Clothes::effect)
      .Field("shut1", &Clothes::shut1)
      .Field("shut2", &Clothes::shut2);
}

}  // namespace fenomen
