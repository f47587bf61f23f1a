#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/services/AdMediation.h"

namespace fenomen {

class Log;

// One made-up product the local service advertises.
struct AdCreative {
  std::string emoji = "🧃";
  std::string name = "Fizzy Pop";
  std::string line = "The bubbliest drink in town!";
  Color color{1.0f, 0.55f, 0.2f, 1};
};

// How the local mediation service behaves, from settings/mediation.json in
// the assets; the same file in the data folder overrides single fields, so
// a player, a test or autoplay can pick any case:
//   {"startupSeconds": 1, "loadSeconds": 2, "fillRate": 1,
//    "interstitialSeconds": 5, "videoSeconds": 15, "networkName": "...",
//    "consentDialogState": "applies" | "doesNotApply" | "unknown",
//    "remoteVariables": {"interstitialTimer": "45"},
//    "faults": {"loadFailure": false, "displayFailure": false,
//               "closeEarlyAfter": 0, "silentAfterDisplay": false},
//    "creatives": [{"emoji", "name", "line", "color"}]}
// All times are real seconds: the service runs while the game is frozen.
struct MediationSettings {
  static constexpr const char* kFile = "settings/mediation.json";
  static constexpr const char* kOverrideFile = "mediation.json";

  float startupSeconds = 1;
  float loadSeconds = 2;
  float fillRate = 1;             // share of loads that fill, 0 to 1
  float interstitialSeconds = 5;  // before an interstitial can be closed
  float videoSeconds = 15;        // a rewarded video's length
  std::string networkName = "LocalMediation";
  ConsentDialogState consentDialogState = ConsentDialogState::Applies;
  std::map<std::string, std::string, std::less<>> remoteVariables;

  struct Faults {
    bool loadFailure = false;         // every load fails with a network error
    bool displayFailure = false;      // every show fails to display
    float closeEarlyAfter = 0;        // > 0: a rewarded video closes itself then, unrewarded
    bool silentAfterDisplay = false;  // a shown ad vanishes without another word
  } faults;

  std::vector<AdCreative> creatives = {AdCreative{}};

  // Throws SceneDataError naming the file, the place and the reason.
  static MediationSettings FromJson(const nlohmann::json& document, const std::string& fileName);
  // The assets' file, then the data folder's fields over it. A missing,
  // unreadable or malformed file is logged in one line and what was read
  // before it stands (the defaults, or the assets' settings).
  static MediationSettings Load(const std::filesystem::path& assetsDir,
                                const std::filesystem::path& dataDir, Log& log);
};

}  // namespace fenomen
