/*
 * Retires a choice button after a press: the covered bubble goes, the fade plays, further presses
 * are blocked, sound and vibration answer, and a delayed call may reveal the next button.
 */
#include "level/FadeAndGo.h"

#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"
#include "services/VibrationManager.h"

namespace fenomen {

void FadeAndGo::FadeAndGoButton() {
  if (bubbleToGo) bubbleToGo->SetActive(false);
  // The bubble is hidden before this exit, so the right choice still uncovers what lies under it
  // but keeps its button, with no fade or sound from here.
  if (isCorrectChoice) return;
  if (isComeBuble && speechBubble) speechBubble->SetActive(true);
  if (Animator* animator = GetObject().Get<Animator>()) {
    animator->Play("ButtonFade");
  } else {
    GetLog().Warning("FadeAndGo: {} has no Animator for \"ButtonFade\"", GetObject().Path());
  }
  if (Button* button = GetObject().Get<Button>()) button->interactable = false;
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateChoices();
  // The string is the op name registered in Bind, so a rename has to change both.
  if (isComeNext) Invoke("OpenNextButton", kNextButtonSeconds);
}

void FadeAndGo::OpenNextButton() {
  if (secondButton) secondButton->SetActive(true);
}

void FadeAndGo::Bind(Registry& registry) {
  registry.Add<FadeAndGo>("FadeAndGo")
      .Field("isComeNext", &FadeAndGo::isComeNext)
      .Field("isComeBuble", &FadeAndGo::isComeBuble)
      .Field("isCorrectChoice", &FadeAndGo::isCorrectChoice)
      .Field("speechBubble", &FadeAndGo::speechBubble)
      .Field("bubbleToGo", &FadeAndGo::bubbleToGo)
      .Field("secondButton", &FadeAndGo::secondButton)
      .Op("FadeAndGoButton", &FadeAndGo::FadeAndGoButton)
      .Op("OpenNextButton", &FadeAndGo::OpenNextButton);
}

}  // namespace fenomen
