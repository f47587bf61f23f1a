#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Registry;
class ViewObject;

// A feed of texts (tagged "Text") thrown up one after the other, after which
// the whole panel keeps creeping upwards, a step every timeBetweenTrow, until
// the scene ends. Its buttons throw once more without stopping the last.
class TextThrowPure : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kStepSeconds = 0.5f;

  std::vector<Ref<ViewObject>> texts;
  int locationX = -100;
  int locationY = -10;
  int firstYLocation = 100;
  int resetfirstYLocation = 100;
  int firstYLocationDecreseRate = 15;
  float timeBetweenTrow = 0.3f;
  float throwSpeedTime = 0.2f;
  float firstWait = 0.5f;
  float betweenGo = 3;
  int sceneIndex = 0;

  void Awake() override;
  void Start() override;

  void StartTrends();
  void LookTrends();
  void WatchAds();

 private:
  Routine Throw();
};

}  // namespace fenomen
