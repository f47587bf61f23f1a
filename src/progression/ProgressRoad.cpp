/*
 * Switches on the road object that matches the stored level. OnEnable runs LevelBarSelecter, which
 * turns the level into an index through RoadIndexFor and passes it to SelectBarNumber. A level
 * without an index changes nothing.
 */
#include "progression/ProgressRoad.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "progression/ProgressionRules.h"
#include "state/Keys.h"

namespace fenomen {

void ProgressRoad::OnEnable() {
  LevelBarSelecter();
}

void ProgressRoad::LevelBarSelecter() {
  const PrefStore& store = Store();
  // A save without the key counts as level 1, which selects road 0.
  const int level = keys::CurrentLevel.Has(store) ? keys::CurrentLevel.Get(store) : 1;
  if (const auto road = progression::RoadIndexFor(level)) SelectBarNumber(*road);
}

void ProgressRoad::SelectBarNumber(int number) {
  // Tested before the loop, so a number out of range hides no road.
  if (number < 0 || number >= static_cast<int>(bars.size())) return;
  for (int i = 0; i < number; ++i) {
    if (ViewObject* road = bars[static_cast<std::size_t>(i)].Get()) road->SetActive(false);
  }
  if (ViewObject* road = bars[static_cast<std::size_t>(number)].Get()) road->SetActive(true);
}

void ProgressRoad::Bind(Registry& registry) {
  registry.Add<ProgressRoad>("ProgressRoad")
      .Field("bars", &ProgressRoad::bars)
      .Op("LevelBarSelecter", &ProgressRoad::LevelBarSelecter)
      .Op("SelectBarNumber", &ProgressRoad::SelectBarNumber);
}

}  // namespace fenomen
