#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/ZavoCoreContext.h"

namespace fenomen {

class Log;

// The publisher's settings file, settings/zavo.json in the assets, whose
// fields the same file in the data folder overrides (that is where the SDK
// key goes):
//   {"adMediation": {"sdkKey": "", "rewardedAdUnitIdAndroid": "...", ...},
//    "debug": {"debugLogLevel": "Default"},
//    "remoteConfig": {"interstitialTimer": 45, ..., "remoteValArray": [...]}}
struct ZavoSettings {
  static constexpr const char* kFile = "settings/zavo.json";
  static constexpr const char* kOverrideFile = "zavo.json";

  // Throws SceneDataError naming the file, the place and the reason.
  static ZavoCoreContext FromJson(const nlohmann::json& document, const std::string& fileName);
  // The assets' file, then the data folder's fields over it. A missing,
  // unreadable or malformed file is logged in one line (never with the
  // key's value) and what was read before it stands.
  static ZavoCoreContext Load(const std::filesystem::path& assetsDir,
                              const std::filesystem::path& dataDir, Log& log);
};

}  // namespace fenomen
