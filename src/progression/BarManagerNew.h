#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The chapter bar: three stages (bottom, middle, top), each with one child
// per chapter, and the marker of the stage reached. The chapter and stage
// follow from the build index of the scene on screen; outside the six
// chapters the bar hides.
class BarManagerNew : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kSecondFillDelay = 0.9f;

  Ref<ViewObject> barMain;
  Ref<ViewObject> barTop;
  Ref<ViewObject> barMid;
  Ref<ViewObject> barBottom;
  Ref<ViewObject> barTopRadar;
  Ref<ViewObject> barMidRadar;
  Ref<ViewObject> barBottomRadar;
  Ref<ViewObject> slideBottom;
  Ref<ViewObject> slideUp;

  int barNumber = 0;
  int sceneIndex = 0;
  int activationNumber = 0;

  void Awake() override;
  void OnEnable() override;

  void StartProgressBar();
  void FindBarNumber();
  void CallSecoundFillLater();

 private:
  void ShowChapter(bool shown);
  void HideMarkers();
};

}  // namespace fenomen
