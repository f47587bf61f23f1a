#include "level/TutorialCanvas.h"

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void TutorialCanvas::Awake() {
  counter = Store().GetInt("HouseCounter", 0);
}

void TutorialCanvas::Start() {
  // With music on ("GameBgMusic" 0 and "Music" 1) the effects stop and the
  // music drops to 0.1 here, once sound exists.
  Play("Cinematic4");
}

void TutorialCanvas::OnDestroy() {
  // The cinematics' tweens must not outlive the tutorial.
  GetEngine().GetTweens().KillAll();
}

void TutorialCanvas::OpenHouse() {
  PrefStore& store = Store();
  store.SetInt("LevelNumber", store.GetInt("LevelNumber") + 1);
  house = Ref<ViewObject>(GetEngine().FindWithTag("HouseScroll"));
  if (house) {
    if (ViewObject* screen = house->Child(0)) screen->SetActive(true);
  }
  // The house's MansionOpen runs here, then the tutorial events
  // "House_Unlocked" and "Tutorial_Complete_Step2", once they exist.
  GetEngine().LoadScene(3);
}

void TutorialCanvas::StoryChange() {
  const bool second = Store().HasKey("StoryChange") && Store().GetInt("StoryChange") != 0;
  Play(second ? "Cinmematic7" : "Cinematic6");
}

void TutorialCanvas::VibrateAndPop() {
  // The pop and the choice haptic pulse, once sound and vibration exist.
}

void TutorialCanvas::VibrateElectric() {
  // The choice haptic pulse, once the vibration manager exists.
}

void TutorialCanvas::Play(const char* state) {
  if (auto* animator = GetObject().Get<Animator>()) {
    animator->Play(state);
  } else {
    GetLog().Warning("TutorialCanvas: no Animator on {}", GetObject().Path());
  }
}

}  // namespace fenomen
