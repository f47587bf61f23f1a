/*
 * Turns the JSON table of player profiles into checked PlayerProfile values. LoadAll reads the
 * file and hands the document to FromJson, which checks the top level, has ReadProfile check each
 * row and refuses repeated names. The first fault throws SceneDataError, so a caller gets the
 * whole table or nothing. The two policy tables serve both reading and naming.
 */
#include "app/PlayerProfile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/FieldCodec.h"
#include "platform/core/ScenePatch.h"

namespace fenomen {

namespace {

// The array size is written out, so a new policy needs the count raised as well as its row added.
constexpr std::array<std::pair<AdsPolicy, std::string_view>, 3> kAds = {
    {{AdsPolicy::Watch, "watch"}, {AdsPolicy::Skip, "skip"}, {AdsPolicy::None, "none"}}};
constexpr std::array<std::pair<HousePolicy, std::string_view>, 3> kHouse = {
    {{HousePolicy::BuyAtOnce, "buy-at-once"},
     {HousePolicy::SaveUp, "save-up"},
     {HousePolicy::Ignore, "ignore"}}};

// A name goes into file names and CSV cells: keep it plain.
bool IsPlainName(std::string_view name) {
  // Upper case, spaces, dots, slashes and commas are all refused, so "casual-2" passes and "Casual
  // 2" does not.
  return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// Returns the policy whose name matches exactly. The choices are gathered while searching, so a
// miss can list them in table order: "expected one of watch, skip, none". A value that is not a
// string matches nothing and ends in the same error.
template <typename Policy, std::size_t N>
Policy ReadPolicy(const nlohmann::json& value,
                  const std::array<std::pair<Policy, std::string_view>, N>& names,
                  const std::string& fileName, const std::string& place) {
  std::string choices;
  for (const auto& [policy, name] : names) {
    if (value.is_string() && value.get<std::string>() == name) return policy;
    choices += choices.empty() ? "" : ", ";
    choices += name;
  }
  throw SceneDataError(fileName, place, fmt::format("expected one of {}", choices));
}

PlayerProfile ReadProfile(const nlohmann::json& row, const std::string& fileName,
                          const std::string& at) {
  if (!row.is_object()) throw SceneDataError(fileName, at, "expected an object");
  PlayerProfile p;
  // Every field must be written out, so the defaults in PlayerProfile never fill a gap in a row. A
  // new field belongs both here and in the chain below.
  for (const char* required : {"name", "rightRate", "ads", "house", "offers"}) {
    if (!row.contains(required))
      throw SceneDataError(fileName, at + "." + required, "missing field");
  }
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string place = at + "." + it.key();
    const nlohmann::json& v = it.value();
    if (it.key() == "name") {
      if (!v.is_string() || !IsPlainName(v.get<std::string>())) {
        throw SceneDataError(fileName, place, "expected a name of a-z, 0-9 and '-', 1 to 32 long");
      }
      p.name = v.get<std::string>();
    } else if (it.key() == "rightRate") {
      // Written as "not within range" so that NaN, which fails every comparison, is refused too.
      // Both 0 and 1 are allowed.
      if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= 1.0)) {
        throw SceneDataError(fileName, place, "expected a number from 0 to 1");
      }
      p.rightRate = v.get<double>();
    } else if (it.key() == "ads") {
      p.ads = ReadPolicy(v, kAds, fileName, place);
    } else if (it.key() == "house") {
      p.house = ReadPolicy(v, kHouse, fileName, place);
    } else if (it.key() == "offers") {
      if (!v.is_boolean()) {
        throw SceneDataError(
            fileName, place,
            fmt::format("wrong value type: expected bool, got {}", JsonTypeName(v)));
      }
      p.takesOffers = v.get<bool>();
    } else {
      // A misspelt key is an error instead of being ignored.
      throw SceneDataError(fileName, place, "unknown field");
    }
  }
  return p;
}

}  // namespace

std::vector<PlayerProfile> PlayerProfile::LoadAll(const std::filesystem::path& assetsDir) {
  const std::string file(kFile);
  return FromJson(ReadSceneData(assetsDir / kFile, file), file);
}

std::vector<PlayerProfile> PlayerProfile::FromJson(const nlohmann::json& document,
                                                   const std::string& fileName) {
  // The order matters: the key is looked up only once the document is known to be an object that
  // has it. A size other than 1 means there are extra top-level keys.
  if (!document.is_object() || !document.contains("profiles") || document.size() != 1 ||
      !document["profiles"].is_array() || document["profiles"].empty()) {
    throw SceneDataError(fileName, "top level", "expected {\"profiles\": [at least one profile]}");
  }
  std::vector<PlayerProfile> profiles;
  const nlohmann::json& rows = document["profiles"];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string at = fmt::format("profiles[{}]", i);
    PlayerProfile p = ReadProfile(rows[i], fileName, at);
    // Only earlier rows are searched, so the later one is blamed: if rows 0 and 3 are both
    // "casual", the error names profiles[3].name.
    const bool taken = std::any_of(profiles.begin(), profiles.end(),
                                   [&p](const PlayerProfile& q) { return q.name == p.name; });
    if (taken) throw SceneDataError(fileName, at + ".name", "\"" + p.name + "\" is there twice");
    profiles.push_back(std::move(p));
  }
  return profiles;
}

std::string_view AdsPolicyName(AdsPolicy policy) {
  for (const auto& [p, name] : kAds)
    if (p == policy) return name;
  // Reached only by a value outside the table, such as a policy added to the enum alone.
  return "?";
}

std::string_view HousePolicyName(HousePolicy policy) {
  for (const auto& [p, name] : kHouse)
    if (p == policy) return name;
  return "?";
}

}  // namespace fenomen
