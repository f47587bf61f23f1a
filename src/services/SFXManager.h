#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;

// Sound effects and the background music, kept for the whole run. Effects
// play only when "GameEffectSound" is 0 and "Music" is 1; the music only when
// "GameBgMusic" is 0 and "Music" is 1. A tap on any button pops (TapPop),
// unless its own handler popped in the same frame or it pops later
// (PopsLater).
class SFXManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<SFXManager> instance;

  // Fixed roles: 0 pop, 1..8 the choice jingles, 7 also the text
  // celebration, 9 fail.
  std::vector<std::string> SoundList;
  Ref<AudioSource> SFXSource;
  Ref<AudioSource> BGSource;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PlayBGMusic();
  void StopBGMusic();
  void Pop();
  // The pop of a tap: none when a pop already played in this frame.
  void TapPop();
  void Challenge();
  void Fail();
  void TextCel();
  void TextCel2();
  void SfxStop();

  // The channel levels other screens set directly (level start, answers, ads).
  void SetMusicVolume(float level);
  void SetEffectsVolume(float level);

  bool EffectsAllowed() const;
  bool MusicAllowed() const;

 private:
  void PlayEffect(std::size_t index);

  bool claimed_ = false;
  std::uint64_t popFrame_ = UINT64_MAX;
};

}  // namespace fenomen
