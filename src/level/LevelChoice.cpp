/*
 * Maps the chosen side to an outcome name and calls the manager's method for it. Both entry points
 * meet in Choose, which accepts one call per instance, records the outcome, starts the optional
 * timed routines and only then looks up the manager. The gold card and the curtain therefore run
 * even when no manager is found.
 */
#include "level/LevelChoice.h"

#include "level/FenomenManager.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {

bool KnownOutcome(const std::string& outcome) {
  return outcome == "Clothes" || outcome == "Clothes2" || outcome == "Fail";
}

}  // namespace

void LevelChoice::Awake() {
  instance = Ref<LevelChoice>(*this);
  // Reports a bad name at creation; Choose matches no branch for such a name, so the manager is
  // not called.
  for (const std::string* outcome : {&rightOutcome, &leftOutcome}) {
    if (!KnownOutcome(*outcome)) {
      GetLog().Warning("LevelChoice: unknown outcome \"{}\" (expected Clothes, Clothes2 or Fail)",
                       *outcome);
    }
  }
}

void LevelChoice::RightChosen() {
  Choose(rightOutcome);
}

void LevelChoice::LeftChosen() {
  Choose(leftOutcome);
}

void LevelChoice::Choose(const std::string& outcome) {
  if (chosen_) return;
  // Latched before anything else, because the manager's methods can lead back here through the
  // "Left" animation.
  chosen_ = true;
  // Set before the outcome runs, so what it shows can look the part.
  outcome_ = outcome;
  if (goldCard) StartRoutine(ShowGoldCard());
  if (curtain) StartRoutine(CloseCurtain());
  FenomenManager* manager = FenomenManager::instance.Get();
  if (manager == nullptr) {
    GetLog().Warning("LevelChoice: no FenomenManager for the outcome \"{}\"", outcome);
    return;
  }
  if (outcome == "Clothes") {
    manager->Clothes();
  } else if (outcome == "Clothes2") {
    manager->Clothes2();
  } else if (outcome == "Fail") {
    manager->Fail();
  }
}

Routine LevelChoice::ShowGoldCard() {
  co_await Seconds(goldCardAfter);
  if (goldCard) goldCard->SetActive(true);
}

Routine LevelChoice::CloseCurtain() {
  co_await Seconds(curtainAfter);
  // Tested again after the wait, since the object may have gone with its scene in the meantime.
  if (!curtain) co_return;
  curtain->SetActive(true);
  if (Animator* animator = curtain->Get<Animator>()) animator->Play("Close");
}

void LevelChoice::Bind(Registry& registry) {
  registry.Add<LevelChoice>("LevelChoice")
      .Field("rightOutcome", &LevelChoice::rightOutcome)
      .Field("leftOutcome", &LevelChoice::leftOutcome)
      .Field("goldCard", &LevelChoice::goldCard)
      .Field("goldCardAfter", &LevelChoice::goldCardAfter)
      .Field("curtain", &LevelChoice::curtain)
      .Field("curtainAfter", &LevelChoice::curtainAfter)
      .Op("RightChosen", &LevelChoice::RightChosen)
      .Op("LeftChosen", &LevelChoice::LeftChosen);
}

}  // namespace fenomen
