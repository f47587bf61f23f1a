#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The house introduction ("TutorialHouse"): its cinematics play on the
// Animator of its own object; its house button opens the house and goes on
// to scene 3.
class TutorialCanvas : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int counter = 0;  // "HouseCounter"
  Ref<ViewObject> house;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OpenHouse();
  void StoryChange();
  void VibrateAndPop();
  void VibrateElectric();

 private:
  void Play(const char* state);
};

}  // namespace fenomen
