/*
 * Turns the settings JSON into a ZavoCoreContext in two passes: the assets' document alone, then
 * that document with the data folder's fields merged over it. Both passes go through FromJson, so
 * an override is held to the same field names and ranges as the game's own file. Faults travel as
 * SceneDataError up to Load, which logs them and keeps the last context that was read whole.
 */
#include "ads/ZavoSettings.h"

#include <fmt/format.h>

#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/SettingsReader.h"

namespace fenomen {

namespace {

// The upper bound of the three timers below: 24 * 3600 = 86400, one day in seconds.
constexpr double kLongestTimer = 24 * 3600;
constexpr std::size_t kMostDeclaredVariables = 100;

// An absent field gives the fallback, which is the value the record already holds. A present one
// must match a name exactly, capitals included: "Warn" is taken, "warn" is a fault.
DebugLogLevel ReadLevel(const SettingsReader& reader, DebugLogLevel fallback) {
  if (!reader.Has("debugLogLevel")) return fallback;
  std::string text;
  reader.Read("debugLogLevel", text);
  const std::pair<const char*, DebugLogLevel> levels[] = {
      {"None", DebugLogLevel::None},       {"Warn", DebugLogLevel::Warn},
      {"Error", DebugLogLevel::Error},     {"Event", DebugLogLevel::Event},
      {"Default", DebugLogLevel::Default}, {"Verbose", DebugLogLevel::Verbose},
  };
  for (const auto& [name, level] : levels) {
    if (text == name) return level;
  }
  // Fail has to leave by an exception, as there is no value to return after it.
  reader.Fail("debugLogLevel",
              fmt::format("\"{}\" is none of None, Warn, Error, Event, Default, Verbose", text));
}

// Works like ReadLevel, for the type of one declared variable; the names keep their trailing
// underscore in the file, so "Int" is refused and "Int_" taken.
myEnum ReadVarType(const SettingsReader& reader, myEnum fallback) {
  if (!reader.Has("varType")) return fallback;
  std::string text;
  reader.Read("varType", text);
  const std::pair<const char*, myEnum> types[] = {
      {"Int_", myEnum::Int_},   {"Float_", myEnum::Float_},   {"Bool_", myEnum::Bool_},
      {"Long_", myEnum::Long_}, {"Double_", myEnum::Double_}, {"String_", myEnum::String_},
  };
  for (const auto& [name, type] : types) {
    if (text == name) return type;
  }
  reader.Fail("varType",
              fmt::format("\"{}\" is none of Int_, Float_, Bool_, Long_, Double_, String_", text));
}

void ReadAdMediation(const SettingsReader& r, AdMediationSettings& s) {
  // A new field has to be named here as well as read below, or a file that uses it is refused.
  r.AllowOnly({"sdkKey", "rewardedAdUnitIdAndroid", "rewardedAdUnitIdIos",
               "interstitialAdUnitIdAndroid", "interstitialAdUnitIdIos", "bannerAdUnitIdAndroid",
               "bannerAdUnitIdIos", "crossPromoAdUnitIdAndroid", "crossPromoAdUnitIdIos",
               "xPercent", "yPercent", "wPercent", "hPercent", "rDegrees"});
  r.Read("sdkKey", s.sdkKey);
  r.Read("rewardedAdUnitIdAndroid", s.rewardedAdUnitIdAndroid);
  r.Read("rewardedAdUnitIdIos", s.rewardedAdUnitIdIos);
  r.Read("interstitialAdUnitIdAndroid", s.interstitialAdUnitIdAndroid);
  r.Read("interstitialAdUnitIdIos", s.interstitialAdUnitIdIos);
  r.Read("bannerAdUnitIdAndroid", s.bannerAdUnitIdAndroid);
  r.Read("bannerAdUnitIdIos", s.bannerAdUnitIdIos);
  r.Read("crossPromoAdUnitIdAndroid", s.crossPromoAdUnitIdAndroid);
  r.Read("crossPromoAdUnitIdIos", s.crossPromoAdUnitIdIos);
  // The numbers after the target are the lowest and highest values accepted.
  r.Read("xPercent", s.xPercent, 0, 100);
  r.Read("yPercent", s.yPercent, 0, 100);
  r.Read("wPercent", s.wPercent, 0, 100);
  r.Read("hPercent", s.hPercent, 0, 100);
  r.Read("rDegrees", s.rDegrees, -360, 360);
}

void ReadRemoteConfig(const SettingsReader& r, RemoteConfigSettings& s) {
  r.AllowOnly({"rewardedAdsDisabled", "interstitialsDisabled", "bannersDisabled",
               "crossPromoDisabled", "interstitialTimer", "rvInterstitialTimer",
               "interstitialStartTimer", "interstitialStartLevel", "remoteValArray"});
  r.Read("rewardedAdsDisabled", s.rewardedAdsDisabled);
  r.Read("interstitialsDisabled", s.interstitialsDisabled);
  r.Read("bannersDisabled", s.bannersDisabled);
  r.Read("crossPromoDisabled", s.crossPromoDisabled);
  r.Read("interstitialTimer", s.interstitialTimer, 0, kLongestTimer);
  r.Read("rvInterstitialTimer", s.rvInterstitialTimer, 0, kLongestTimer);
  r.Read("interstitialStartTimer", s.interstitialStartTimer, 0, kLongestTimer);
  // Bounded only by what an int can hold; a negative level is refused.
  r.Read("interstitialStartLevel", s.interstitialStartLevel, 0, std::numeric_limits<int>::max());
  if (const nlohmann::json* list = r.Find("remoteValArray")) {
    // The loop below counts on both checks: it indexes the value as an array, and Fail must not
    // return here.
    if (!list->is_array() || list->size() > kMostDeclaredVariables) {
      r.Fail("remoteValArray",
             fmt::format("expected a list of at most {} variables", kMostDeclaredVariables));
    }
    // A list in the file replaces the one already in the record instead of adding to it.
    s.remoteValArray.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
      // Each entry gets a reader of its own whose place carries the index from 0, so a fault in
      // the third variable is reported at [2].
      const SettingsReader entry((*list)[i], r.FileName(),
                                 fmt::format("{}[{}]", r.Place("remoteValArray"), i));
      entry.AllowOnly({"name", "varType", "defaultValue"});
      RemoteConfigValuesClass variable;
      entry.Read("name", variable.name);
      variable.varType = ReadVarType(entry, variable.varType);
      entry.Read("defaultValue", variable.defaultValue);
      s.remoteValArray.push_back(std::move(variable));
    }
  }
}

// The parser quotes what it last read, which may be the SDK key: the log
// gets the file, the place and the kind of fault only.
std::string Describe(const SceneDataError& e) {
  std::string reason = e.Reason();
  // Everything from the marker to the end is cut; a reason without the marker is logged as it is.
  if (const auto cut = reason.find("; last read"); cut != std::string::npos) reason.erase(cut);
  return fmt::format("{}: {}: {}", e.File(), e.Place(), reason);
}

}  // namespace

// The result is built in a local record, so a fault halfway through gives the caller an exception
// and never a half-filled context. A section that is absent leaves its record at the built-in
// values.
ZavoCoreContext ZavoSettings::FromJson(const nlohmann::json& document,
                                       const std::string& fileName) {
  const SettingsReader reader(document, fileName);
  reader.AllowOnly({"adMediation", "debug", "remoteConfig"});
  ZavoCoreContext context;
  if (reader.Has("adMediation")) ReadAdMediation(reader.Object("adMediation"), context.adMediation);
  if (reader.Has("debug")) {
    const SettingsReader debug = reader.Object("debug");
    debug.AllowOnly({"debugLogLevel"});
    context.debug.debugLogLevel = ReadLevel(debug, context.debug.debugLogLevel);
  }
  if (reader.Has("remoteConfig")) {
    ReadRemoteConfig(reader.Object("remoteConfig"), context.remoteConfig);
  }
  return context;
}

ZavoCoreContext ZavoSettings::Load(const std::filesystem::path& assetsDir,
                                   const std::filesystem::path& dataDir, Log& log) {
  ZavoCoreContext context;
  nlohmann::json base = nlohmann::json::object();
  const std::string assetName(kFile);
  std::error_code ec;
  // With the error_code argument the check reports a file system error through ec instead of
  // throwing it.
  if (!std::filesystem::exists(assetsDir / kFile, ec)) {
    log.Warning("publisher settings: no {} in the assets; the built-in settings apply", assetName);
  } else {
    try {
      base = SettingsReader::ReadFile(assetsDir / kFile, assetName);
      context = FromJson(base, assetName);
    } catch (const SceneDataError& e) {
      log.Error("publisher settings: {}; the built-in settings apply", Describe(e));
      // base may already hold the parsed document when FromJson refuses it. It is emptied so that
      // the override merges over nothing rather than over fields that were just rejected.
      base = nlohmann::json::object();
    }
  }
  if (dataDir.empty()) return context;
  const std::filesystem::path local = dataDir / kOverrideFile;
  if (!std::filesystem::exists(local, ec)) return context;
  const std::string localName = local.string();
  try {
    // The merge works on a copy and goes field by field inside objects: an override holding only
    // adMediation.sdkKey leaves an interstitialTimer of 45 in place. A list such as remoteValArray
    // is replaced whole, and a null removes the field, which brings back its built-in value.
    nlohmann::json merged = base;
    merged.merge_patch(SettingsReader::ReadFile(local, localName));
    // Assigned only once the merged document has passed; otherwise context still holds the result
    // of the assets' file. Faults are reported under the override's name, since base has already
    // passed by itself or is empty.
    context = FromJson(merged, localName);
    log.Info("publisher settings: {} applies over the game's own", localName);
  } catch (const SceneDataError& e) {
    log.Error("publisher settings: {}; the game's own settings apply", Describe(e));
  }
  return context;
}

}  // namespace fenomen
