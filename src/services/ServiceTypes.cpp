#include "services/ServiceTypes.h"

#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "services/NotificationHandler.h"
#include "services/Review.h"
#include "services/SFXManager.h"
#include "services/Setting.h"
#include "services/VibrateAndPopSound.h"
#include "services/VibrationManager.h"

namespace fenomen {

void RegisterServiceTypes(Registry& registry) {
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

  registry.Add<VibrationManager>("VibrationManager")
      .Op("VibrateChoices", &VibrationManager::VibrateChoices)
      .Op("VibrateGolds", &VibrationManager::VibrateGolds);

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

  registry.Add<VibrateAndPopSound>("VibrateAndPopSound")
      .Op("VibrateAndPop", &VibrateAndPopSound::VibrateAndPop);

  registry.Add<NotificationHandler>("NotificationHandler")
      .Field("notificationNumber", &NotificationHandler::notificationNumber)
      .Op("SendNotificationForAndroid", &NotificationHandler::SendNotificationForAndroid);

  // Req is also the target of Request's delayed call.
  registry.Add<Review>("Review").Op("Request", &Review::Request).Op("Req", &Review::Req);
}

}  // namespace fenomen
