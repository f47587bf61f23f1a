#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fenomen {

class Log;

// One ad partner: its key, the name the consent screen shows and the
// address of its privacy policy.
struct PrivacyLink {
  std::string key;
  std::string name;
  std::string url;
};

// The ad partners' privacy pages in their fixed order, from
// settings/privacy_links.json:
//   {"links": [{"key": "ADMOB_NETWORK", "name": "AdMob", "url": "https://..."}, ...]}
// The file holds the eighteen keys of kKeys, in that order, each once; an
// address is http or https.
struct PrivacyLinks {
  static constexpr const char* kFile = "settings/privacy_links.json";
  static const std::vector<std::string>& Keys();

  // The eighteen keys with no name or address, for a file that cannot be used.
  static std::vector<PrivacyLink> Defaults();
  // Throws SceneDataError naming the file, the place and the reason.
  static std::vector<PrivacyLink> FromJson(const nlohmann::json& document,
                                           const std::string& fileName);
  // A bad file is logged in one line and the defaults apply.
  static std::vector<PrivacyLink> Load(const std::filesystem::path& assetsDir, Log& log);
};

}  // namespace fenomen
