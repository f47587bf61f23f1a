/*
 * Runs the settings panel, whose three switches are stored as 0 for on and 1 for off. A toggle
 * takes the current state from its "on" indicator, not from the store, then writes the opposite
 * and swaps the pair. The indicators must therefore match the store beforehand, which Start and
 * OpenSetting see to through ShowStoredSwitches. Sound changes are also passed to SFXManager if
 * there is one; vibration needs no such call, as VibrationManager reads its key at each pulse.
 */
#include "services/Setting.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/WebOpener.h"
#include "platform/services/PlatformServices.h"
#include "services/SFXManager.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

void PopSound() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
}

// An unset reference counts as not shown, so a toggle without its "on" indicator would store 0
// each time.
bool Shown(const Ref<ViewObject>& object) {
  return object && object->ActiveSelf();
}

void Show(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void Setting::Start() {
  ShowStoredSwitches();
}

void Setting::ShowStoredSwitches() {
  const bool music = keys::GameBgMusic.Get(Store()) == 0;
  const bool effects = keys::GameEffectSound.Get(Store()) == 0;
  const bool vibration = keys::GameVibration.Get(Store()) == 0;
  Show(musicOn, music);
  Show(musicOff, !music);
  Show(effectOn, effects);
  Show(effectOff, !effects);
  Show(vibrationOn, vibration);
  Show(vibrationOff, !vibration);
}

void Setting::MusicToggle() {
  PopSound();
  // Read before the indicators are swapped, since both the stored value and the new volume follow
  // from it: shown gives 1 and volume 0, hidden gives 0 and 0.1.
  const bool wasOn = Shown(musicOn);
  keys::GameBgMusic.Set(Store(), wasOn ? 1 : 0);
  Show(musicOff, wasOn);
  Show(musicOn, !wasOn);
  // Only the level changes, so the music carries on where it was.
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->SetMusicVolume(wasOn ? 0.0f : 0.1f);
}

void Setting::EffectToggle() {
  // The pop comes before the write, so it is judged by the old switch: switching on makes no pop,
  // and the frame it notes keeps TapPop quiet as well.
  PopSound();
  const bool wasOn = Shown(effectOn);
  keys::GameEffectSound.Set(Store(), wasOn ? 1 : 0);
  Show(effectOff, wasOn);
  Show(effectOn, !wasOn);
  if (SFXManager* sfx = SFXManager::instance.Get()) {
    // Switching on restores full level, even after an ad left it lower.
    if (wasOn) {
      sfx->SfxStop();
    } else {
      sfx->SetEffectsVolume(1);
    }
  }
}

void Setting::VibrationToggle() {
  PopSound();
  const bool wasOn = Shown(vibrationOn);
  keys::GameVibration.Set(Store(), wasOn ? 1 : 0);
  Show(vibrationOff, wasOn);
  Show(vibrationOn, !wasOn);
}

void Setting::OpenSetting() {
  PopSound();
  // Refreshed before the panel appears, because a toggle would otherwise act on an outdated
  // indicator.
  ShowStoredSwitches();
  Show(settingsPanel, true);
}

void Setting::ShutSetting() {
  PopSound();
  Show(settingsPanel, false);
}

void Setting::OpenUrl(const std::string& url) {
  PopSound();
  // A refusal is only logged, with the path of the object and not the address.
  if (!GetEngine().Services().Web().Open(url)) {
    GetLog().Warning("Setting: the link of {} was not opened", GetObject().Path());
  }
}

void Setting::Bind(Registry& registry) {
  registry.Add<Setting>("Setting")
      .Field("musicOn", &Setting::musicOn)
      .Field("musicOff", &Setting::musicOff)
      .Field("effectOn", &Setting::effectOn)
      .Field("effectOff", &Setting::effectOff)
      .Field("vibrationOn", &Setting::vibrationOn)
      .Field("vibrationOff", &Setting::vibrationOff)
      .Field("settingsPanel", &Setting::settingsPanel)
      .Op("MusicToggle", &Setting::MusicToggle)
      .Op("EffectToggle", &Setting::EffectToggle)
      .Op("VibrationToggle", &Setting::VibrationToggle)
      .Op("OpenSetting", &Setting::OpenSetting)
      .Op("ShutSetting", &Setting::ShutSetting)
      .Op("OpenUrl", &Setting::OpenUrl);
}

}  // namespace fenomen
