/*
 * Runs the house introduction by playing named animator states and handing over to the house.
 * Start plays the opening state, while the operations registered in Bind let scene data trigger
 * the later steps. Progress is read from and written to the preference store, and the sound and
 * vibration managers are optional: without them the tutorial still runs.
 */
#include "level/TutorialCanvas.h"

#include "analytics/GameEvents.h"
#include "house/HouseScreen.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "services/SFXManager.h"
#include "services/VibrationManager.h"
#include "state/Keys.h"

namespace fenomen {

void TutorialCanvas::Awake() {
  counter = keys::HouseCounter.Get(Store());
}

void TutorialCanvas::Start() {
  // When music is not allowed, both the stop and the volume change are skipped.
  if (SFXManager* sfx = SFXManager::instance.Get(); sfx != nullptr && sfx->MusicAllowed()) {
    sfx->SfxStop();
    sfx->SetMusicVolume(0.1f);
  }
  Play("Cinematic4");
}

void TutorialCanvas::OnDestroy() {
  // The cinematics' tweens must not outlive the tutorial.
  GetEngine().GetTweens().KillAll();
}

void TutorialCanvas::OpenHouse() {
  PrefStore& store = Store();
  // The level number is stored before the house opens, so code run from here on reads the new
  // value: 4 becomes 5. Each call adds one more. The scene load comes last, after both progress
  // events are sent.
  keys::LevelNumber.Set(store, keys::LevelNumber.Get(store) + 1);
  house = Ref<ViewObject>(GetEngine().FindWithTag(house::kRootTag));
  house::Open(GetEngine());
  house::MansionOpen(GetEngine());
  ProductAnalytics& analytics = GetEngine().Services().GetProductAnalytics();
  SendProgressionAndDesign(analytics, "Tutorial", "House_Unlocked");
  SendProgressionAndDesign(analytics, "Tutorial", "Tutorial_Complete_Step2");
  GetEngine().LoadScene(3);
}

void TutorialCanvas::StoryChange() {
  // A missing key counts the same as a stored 0 and picks Cinematic6; a stored value other than 0
  // picks Cinmematic7.
  const bool second = keys::StoryChange.Has(Store()) && keys::StoryChange.Get(Store()) != 0;
  Play(second ? "Cinmematic7" : "Cinematic6");
}

void TutorialCanvas::VibrateAndPop() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  VibrateElectric();
}

void TutorialCanvas::VibrateElectric() {
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateChoices();
}

void TutorialCanvas::Play(const char* state) {
  // Without an Animator the cinematic is skipped with a warning, and the caller carries on.
  if (auto* animator = GetObject().Get<Animator>()) {
    animator->Play(state);
  } else {
    GetLog().Warning("TutorialCanvas: no Animator on {}", GetObject().Path());
  }
}

void TutorialCanvas::Bind(Registry& registry) {
  registry.Add<TutorialCanvas>("TutorialCanvas")
      .Field("counter", &TutorialCanvas::counter)
      .Field("house", &TutorialCanvas::house)
      .Op("OpenHouse", &TutorialCanvas::OpenHouse)
      .Op("StoryChange", &TutorialCanvas::StoryChange)
      .Op("VibrateAndPop", &TutorialCanvas::VibrateAndPop)
      .Op("VibrateElectric", &TutorialCanvas::VibrateElectric);
}

}  // namespace fenomen
