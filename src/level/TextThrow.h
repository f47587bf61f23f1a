#pragma once

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TweenHandle.h"

namespace fenomen {

class Registry;
class ViewObject;

// The level's trends: a header and three texts (tagged "Header" and "Text",
// each with its shadow) thrown up into place one after the other. With isGo
// they are a preview: they fade away and the trends button (tagged "Trend")
// bounces in; its rewarded video (placement 5) brings them back for good.
class TextThrow : public Behaviour {
 public:
  static void Bind(Registry& registry);
  static inline Ref<TextThrow> instance;

  static constexpr int kPlacement = 5;
  static constexpr int kTexts = 3;
  // Levels up to this one pulse the first trend.
  static constexpr int kPulseUpToScene = 9;

  std::vector<Ref<ViewObject>> texts;
  std::vector<Ref<ViewObject>> shadows;
  Ref<ViewObject> headerObj;
  Ref<ViewObject> trendsButton;
  int locationX = -130;
  int locationY = -10;
  int headerX = -135;
  int firstYLocation = 90;
  int resetfirstYLocation = 100;
  int firstYLocationDecreseRate = 17;
  float timeBetweenTrow = 0.3f;
  float throwSpeedTime = 0.2f;
  float firstWait = 0.5f;
  float betweenGo = 3;
  bool isGo = false;
  int sceneIndex = 0;
  // Where the trends button goes when the trends are revealed, and where it
  // comes back to after a preview.
  float buttonAwayX = -190;
  float buttonBackX = -95;
  // The first trend's pulse, as scales of the text and of its shadow.
  float pulseTextScale = 0.32f;
  float pulseShadowScale = 0.155f;

  void Awake() override;
  void Start() override;

  void StartTrends();
  void LookTrends();
  void WatchAds();

 private:
  Routine Throw();
  // A part destroyed on its own ends the throw.
  bool AllThere() const;
  void PutTextsBack();

  RoutineHandle throw_;
  std::vector<Color> colors_;  // each text's and shadow's own colour
  Color headerColor_;
  std::array<Vec2, 2> pulseFrom_;  // the first text's and shadow's own scales
  bool ready_ = false;
};

}  // namespace fenomen
