#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fenomen {

// What a player does with a rewarded video she asked for (whether she asks
// at all is `takesOffers`).
enum class AdsPolicy {
  Watch,  // watches it to its end
  Skip,   // closes it early, so it pays nothing
  None,   // never sees one: the mediation service never fills
};
// How a simulated player spends on the house.
enum class HousePolicy {
  BuyAtOnce,  // buys each prop as soon as the gold is there
  SaveUp,     // waits until the gold pays for the whole room
  Ignore,     // leaves the house at once whenever it opens
};

// A kind of player: how often she picks the right choice and what she does
// with ads, the house and special offers. The policies are read by the
// autoplayer's steps for the features that ask her.
struct PlayerProfile {
  static constexpr const char* kFile = "settings/profiles.json";

  std::string name = "autoplay";
  double rightRate = 1.0;  // chance of picking the right choice
  AdsPolicy ads = AdsPolicy::Watch;
  HousePolicy house = HousePolicy::BuyAtOnce;
  bool takesOffers = true;

  // The table in assets/settings/profiles.json:
  //   {"profiles": [{"name": "casual", "rightRate": 0.7, "ads": "watch",
  //                  "house": "buy-at-once", "offers": true}, ...]}
  // ("house": buy-at-once, save-up or ignore)
  // Throws SceneDataError naming the file, the place and the reason.
  static std::vector<PlayerProfile> LoadAll(const std::filesystem::path& assetsDir);
  static std::vector<PlayerProfile> FromJson(const nlohmann::json& document,
                                             const std::string& fileName);
};

std::string_view AdsPolicyName(AdsPolicy policy);
std::string_view HousePolicyName(HousePolicy policy);

}  // namespace fenomen
