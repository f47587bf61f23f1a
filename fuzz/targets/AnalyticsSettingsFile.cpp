/*
 * Parses one fuzz input as JSON and reads it as the analytics settings; a SceneDataError is an
 * expected refusal, while other exceptions escape.
 */
#include "analytics/AnalyticsSettings.h"
#include "platform/core/ScenePatch.h"
#include "targets/FuzzEngine.h"
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

int AnalyticsSettingsFile(const std::uint8_t* data, std::size_t size) {
  try {
    const std::string file(AnalyticsSettings::kFile);
    AnalyticsSettings::FromJson(ParseJsonText(AsText(data, size), file), file);
  } catch (const SceneDataError&) {
  }
  return 0;
}

}  // namespace fenomen::fuzz
