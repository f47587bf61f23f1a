#pragma once

#include <filesystem>
#include <string>

#include "platform/core/FieldCodec.h"

namespace fenomen {

class Log;

// The attribution event tokens, from assets/settings/analytics.json:
//   {"interstitialToken": "q7m2xa", "levelLeftToken": "w4k9pz"}
// Both are required, each 6 characters of a-z and 0-9; nothing else may be
// in the file.
struct AnalyticsSettings {
  static constexpr const char* kFile = "settings/analytics.json";

  std::string interstitialToken;  // an interstitial ad was displayed
  std::string levelLeftToken;     // a level scene was left normally

  // Throws SceneDataError naming the file, the place and the reason.
  static AnalyticsSettings Load(const std::filesystem::path& assetsDir);
  static AnalyticsSettings FromJson(const nlohmann::json& document, const std::string& fileName);
  // Load, but a bad file is logged and gives empty tokens, which the
  // tracker refuses: no attribution event rather than a wrong one.
  static AnalyticsSettings LoadOrLog(const std::filesystem::path& assetsDir, Log& log);
};

}  // namespace fenomen
