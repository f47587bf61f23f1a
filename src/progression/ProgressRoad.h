#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Picks the level road of the stored level: one road per block of ten
// levels (see progression::RoadIndexFor), shown each time this shows.
class ProgressRoad : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // At least 17: road 16 is the one of levels 100 to 109.
  std::vector<Ref<ViewObject>> bars;

  void OnEnable() override;

  void LevelBarSelecter();
  // Shows road n and hides the roads before it; the later ones stay as they are.
  void SelectBarNumber(int number);
};

}  // namespace fenomen
