#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

class Registry;

// The settings panel. Each toggle flips the pair of indicators as shown and
// stores the value that follows from what was shown. The indicators are set
// from the stored switches when the panel starts and each time it opens, so
// they never show "on" for a switch the player turned off in another scene.
class Setting : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> musicOn;
  Ref<ViewObject> musicOff;
  Ref<ViewObject> effectOn;
  Ref<ViewObject> effectOff;
  Ref<ViewObject> vibrationOn;
  Ref<ViewObject> vibrationOff;
  Ref<ViewObject> settingsPanel;

  void Start() override;

  void MusicToggle();
  void EffectToggle();
  void VibrationToggle();
  void OpenSetting();
  void ShutSetting();
  // Opens `url` in the browser; anything but an http/https address is refused
  // and logged.
  void OpenUrl(const std::string& url);

 private:
  void ShowStoredSwitches();
};

}  // namespace fenomen
