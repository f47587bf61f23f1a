#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// A choice button that fades out once pressed ("ButtonFade" on its own
// animator), may bring a speech bubble and, a moment later, the next button.
// The right choice's button only hides the bubble it covered.
class FadeAndGo : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kNextButtonSeconds = 0.5f;

  bool isComeNext = false;
  bool isComeBuble = false;
  bool isCorrectChoice = false;
  Ref<ViewObject> speechBubble;
  Ref<ViewObject> bubbleToGo;
  Ref<ViewObject> secondButton;

  void FadeAndGoButton();
  void OpenNextButton();
};

}  // namespace fenomen
