/*
 * Plays effects and background music through two audio sources, as far as the stored switches
 * allow. Awake claims the shared instance, and only a component that succeeds seeds the store,
 * listens for taps and has Start ask for the music. Effects go through PlayEffect, which reads the
 * switches at each call, so a change applies from the next effect. Pop and TapPop share popFrame_,
 * which keeps a tap from being heard twice.
 */
#include "services/SFXManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"
#include "services/PopsLater.h"
#include "state/Keys.h"

namespace fenomen {

void SFXManager::Awake() {
  // The result is kept because Start and OnDestroy depend on it too: a duplicate must neither
  // start the music nor remove the listener of the instance in use.
  claimed_ = ClaimPersistentSingleton(*this, instance);
  if (!claimed_) return;
  PrefStore& store = Store();
  // "Music" marks a store that has seen a first run; the rest follow it.
  if (!keys::Music.Has(store)) {
    // Music must be 1 for anything to sound, while the other three count as on at 0. Without the
    // check above, each run would overwrite the player's choices.
    keys::Music.Set(store, 1);
    keys::GameBgMusic.Set(store, 0);
    keys::GameEffectSound.Set(store, 0);
    keys::GameVibration.Set(store, 0);
  }
  // Every tap on a button pops, once: a handler that pops already is heard
  // alone.
  GetEngine().GetInput().SetClickListener([](ViewObject& button) {
    // The instance is looked up at each tap, not captured, so the listener holds no pointer to
    // this component.
    SFXManager* sfx = instance.Get();
    if (sfx != nullptr && button.Get<PopsLater>() == nullptr) sfx->TapPop();
  });
}

void SFXManager::OnDestroy() {
  if (claimed_) GetEngine().GetInput().SetClickListener(nullptr);
}

void SFXManager::TapPop() {
  // This catches a handler's pop only if the handler ran before the listener, since Pop itself
  // does not look at the frame.
  if (popFrame_ == GetTime().frameCount) return;
  Pop();
}

void SFXManager::Start() {
  // The music switch is read when the delayed call arrives, not here.
  if (claimed_) Invoke("PlayBGMusic", 3);
}

bool SFXManager::EffectsAllowed() const {
  return keys::GameEffectSound.Get(Store()) == 0 && keys::Music.Get(Store()) == 1;
}

bool SFXManager::MusicAllowed() const {
  return keys::GameBgMusic.Get(Store()) == 0 && keys::Music.Get(Store()) == 1;
}

void SFXManager::PlayBGMusic() {
  if (!MusicAllowed() || !BGSource) return;
  BGSource->Play();
  BGSource->SetVolume(0.1f);
}

void SFXManager::StopBGMusic() {
  if (BGSource) BGSource->Stop();
}

void SFXManager::Pop() {
  // The frame is noted even if the effect is then muted or has no clip.
  popFrame_ = GetTime().frameCount;
  PlayEffect(0);
}

void SFXManager::Challenge() {
  PlayEffect(static_cast<std::size_t>(GetEngine().GetRandom().Range(1, 9)));
}

void SFXManager::Fail() {
  PlayEffect(9);
}

void SFXManager::TextCel() {
  PlayEffect(7);
}

void SFXManager::TextCel2() {
  PlayEffect(7);
}

void SFXManager::SfxStop() {
  if (SFXSource) SFXSource->Stop();
}

void SFXManager::SetMusicVolume(float level) {
  if (BGSource) BGSource->SetVolume(level);
}

void SFXManager::SetEffectsVolume(float level) {
  if (SFXSource) SFXSource->SetVolume(level);
}

void SFXManager::PlayEffect(std::size_t index) {
  // Checked before the index, so a muted game logs nothing about a short list.
  if (!EffectsAllowed() || !SFXSource) return;
  if (index >= SoundList.size()) {
    GetLog().Warning("SFXManager: no clip at {} in SoundList ({} entries)", index,
                     SoundList.size());
    return;
  }
  // One-shots, so effects may overlap on the channel.
  SFXSource->PlayOneShot(SoundList[index]);
}

void SFXManager::Bind(Registry& registry) {
  // PlayBGMusic is also the target of the start's delayed call.
  registry.Add<SFXManager>("SFXManager")
      .Field("SoundList", &SFXManager::SoundList)
      .Field("SFXSource", &SFXManager::SFXSource)
      .Field("BGSource", &SFXManager::BGSource)
      .Op("PlayBGMusic", &SFXManager::PlayBGMusic)
      .Op("StopBGMusic", &SFXManager::StopBGMusic)
      .Op("Pop", &SFXManager::Pop)
      .Op("Challenge", &SFXManager::Challenge)
      .Op("Fail", &SFXManager::Fail)
      .Op("TextCel", &SFXManager::TextCel)
      .Op("TextCel2", &SFXManager::TextCel2)
      .Op("SfxStop", &SFXManager::SfxStop);
}

}  // namespace fenomen
