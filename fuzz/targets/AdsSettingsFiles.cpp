#include "ads/PrivacyLinks.h"
#include "ads/ZavoSettings.h"
#include "platform/core/ScenePatch.h"
#include "platform/services/MediationSettings.h"
#include "targets/FuzzEngine.h"
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

int AdsSettingsFiles(const std::uint8_t* data, std::size_t size) {
  // One input read as each of the three files the ads read: the mediation
  // service's behaviour, the publisher's settings record and the partners'
  // privacy links.
  nlohmann::json document;
  try {
    document = ParseJsonText(AsText(data, size), MediationSettings::kFile);
  } catch (const SceneDataError&) {
    return 0;
  }
  try {
    MediationSettings::FromJson(document, MediationSettings::kFile);
  } catch (const SceneDataError&) {
  }
  try {
    ZavoSettings::FromJson(document, ZavoSettings::kFile);
  } catch (const SceneDataError&) {
  }
  try {
    PrivacyLinks::FromJson(document, PrivacyLinks::kFile);
  } catch (const SceneDataError&) {
  }
  return 0;
}

}  // namespace fenomen::fuzz
