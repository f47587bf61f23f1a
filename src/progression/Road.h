#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// One level road of ten circles: each time it shows, its line grows to the
// stored level's place in the block, the passed circles take the road's
// colour one after another (the current one glowing), the next level's
// circle gets its marker and the flag rises.
class Road : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The line's height while it grows.
  static constexpr float kFillHeight = 0.73f;

  // At least 10 (11 when circle 9 may be tagged "Ghost"); child 0 of each is
  // the image coloured, child 1 the glow of the current level, child 2 the
  // next level's marker.
  std::vector<Ref<ViewObject>> circs;
  Color colorBar;
  Ref<ViewObject> barFill;   // its local x scale is the line's length
  float fillAmount = 0.05f;  // growth of that scale per frame
  Ref<ViewObject> flag;

  int currentLevel = 0;  // 1 to 10
  float levelGo = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine StartFill();
  void SetCircleChild(int circle, int child, bool shown);
};

}  // namespace fenomen
