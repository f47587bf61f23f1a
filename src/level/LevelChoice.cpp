#include "level/LevelChoice.h"

#include "level/FenomenManager.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace fenomen {

namespace {

bool KnownOutcome(const std::string& outcome) {
  return outcome == "Clothes" || outcome == "Clothes2" || outcome == "Fail";
}

}  // namespace

void LevelChoice::Awake() {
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
  chosen_ = true;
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

void LevelChoice::Bind(Registry& registry) {
  registry.Add<LevelChoice>("LevelChoice")
      .Field("rightOutcome", &LevelChoice::rightOutcome)
      .Field("leftOutcome", &LevelChoice::leftOutcome)
      .Op("RightChosen", &LevelChoice::RightChosen)
      .Op("LeftChosen", &LevelChoice::LeftChosen);
}

}  // namespace fenomen
