#include "services/SFXManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"

namespace fenomen {

void SFXManager::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, instance);
  if (!claimed_) return;
  PrefStore& store = Store();
  // "Music" marks a store that has seen a first run; the rest follow it.
  if (!store.HasKey("Music")) {
    store.SetInt("Music", 1);
    store.SetInt("GameBgMusic", 0);
    store.SetInt("GameEffectSound", 0);
    store.SetInt("GameVibration", 0);
  }
}

void SFXManager::Start() {
  if (claimed_) Invoke("PlayBGMusic", 3);
}

bool SFXManager::EffectsAllowed() const {
  return Store().GetInt("GameEffectSound") == 0 && Store().GetInt("Music") == 1;
}

bool SFXManager::MusicAllowed() const {
  return Store().GetInt("GameBgMusic") == 0 && Store().GetInt("Music") == 1;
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
  if (!EffectsAllowed() || !SFXSource) return;
  if (index >= SoundList.size()) {
    GetLog().Warning("SFXManager: no clip at {} in SoundList ({} entries)", index,
                     SoundList.size());
    return;
  }
  // One-shots, so effects may overlap on the channel.
  SFXSource->PlayOneShot(SoundList[index]);
}

}  // namespace fenomen
