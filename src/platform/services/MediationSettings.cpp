/*
 * Builds the ad service's settings from up to two JSON files. Load reads the assets' file, lays
 * the data folder's file over it as a JSON patch, and has FromJson check the merged document as a
 * whole. The helpers above FromJson handle the fields that need more than a plain ranged read.
 * Errors travel as SceneDataError up to Load, which logs them and falls back to the last settings
 * that parsed.
 */
#include "platform/services/MediationSettings.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/SettingsReader.h"

namespace fenomen {

namespace {

constexpr double kLongestSeconds = 3600;

// A missing key keeps the fallback, but an unrecognised text is an error. Nothing is returned
// after Fail, so this relies on Fail not returning.
ConsentDialogState ReadConsentState(const SettingsReader& reader, ConsentDialogState fallback) {
  if (!reader.Has("consentDialogState")) return fallback;
  std::string text;
  reader.Read("consentDialogState", text);
  if (text == "applies") return ConsentDialogState::Applies;
  if (text == "doesNotApply") return ConsentDialogState::DoesNotApply;
  if (text == "unknown") return ConsentDialogState::Unknown;
  reader.Fail("consentDialogState",
              fmt::format("\"{}\" is none of \"applies\", \"doesNotApply\", \"unknown\"", text));
}

// The caller must have checked that the key exists, because the result of Find is dereferenced
// without a test.
std::map<std::string, std::string, std::less<>> ReadRemoteVariables(const SettingsReader& reader) {
  std::map<std::string, std::string, std::less<>> variables;
  const SettingsReader object = reader.Object("remoteVariables");
  const nlohmann::json& values = *reader.Find("remoteVariables");
  for (auto it = values.begin(); it != values.end(); ++it) {
    // The server's store holds texts; a number or a switch is kept as it is written.
    if (it->is_string()) {
      variables[it.key()] = it->get<std::string>();
    } else if (it->is_number() || it->is_boolean()) {
      // The number 45 is stored as "45" and true as "true"; null, lists and nested objects are
      // refused.
      variables[it.key()] = it->dump();
    } else {
      object.Fail(it.key(),
                  fmt::format("wrong value type: expected text, got {}", JsonTypeName(*it)));
    }
  }
  return variables;
}

std::vector<AdCreative> ReadCreatives(const SettingsReader& reader) {
  const nlohmann::json& list = *reader.Find("creatives");
  if (!list.is_array() || list.empty()) {
    reader.Fail("creatives", "expected a list of at least one product");
  }
  std::vector<AdCreative> creatives;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The indexed path makes an error point at the entry, such as creatives[2] for the third
    // product.
    const SettingsReader entry(list[i], reader.FileName(), fmt::format("creatives[{}]", i));
    entry.AllowOnly({"emoji", "name", "line", "color"});
    AdCreative creative;
    entry.Read("emoji", creative.emoji);
    entry.Read("name", creative.name);
    entry.Read("line", creative.line);
    entry.Read("color", creative.color);
    creatives.push_back(std::move(creative));
  }
  return creatives;
}

}  // namespace

MediationSettings MediationSettings::FromJson(const nlohmann::json& document,
                                              const std::string& fileName) {
  const SettingsReader reader(document, fileName);
  // A new setting needs its key in this list as well as a read below.
  reader.AllowOnly({"startupSeconds", "loadSeconds", "fillRate", "interstitialSeconds",
                    "videoSeconds", "networkName", "consentDialogState", "remoteVariables",
                    "faults", "creatives"});
  MediationSettings settings;
  reader.Read("startupSeconds", settings.startupSeconds, 0, kLongestSeconds);
  reader.Read("loadSeconds", settings.loadSeconds, 0, kLongestSeconds);
  reader.Read("fillRate", settings.fillRate, 0, 1);
  reader.Read("interstitialSeconds", settings.interstitialSeconds, 0, kLongestSeconds);
  // Unlike the other durations, a video's length may not be zero.
  reader.Read("videoSeconds", settings.videoSeconds, 0.1, kLongestSeconds);
  reader.Read("networkName", settings.networkName);
  settings.consentDialogState = ReadConsentState(reader, settings.consentDialogState);
  if (reader.Has("remoteVariables")) settings.remoteVariables = ReadRemoteVariables(reader);
  if (reader.Has("faults")) {
    const SettingsReader faults = reader.Object("faults");
    faults.AllowOnly({"loadFailure", "displayFailure", "closeEarlyAfter", "silentAfterDisplay"});
    faults.Read("loadFailure", settings.faults.loadFailure);
    faults.Read("displayFailure", settings.faults.displayFailure);
    faults.Read("closeEarlyAfter", settings.faults.closeEarlyAfter, 0, kLongestSeconds);
    faults.Read("silentAfterDisplay", settings.faults.silentAfterDisplay);
  }
  if (reader.Has("creatives")) settings.creatives = ReadCreatives(reader);
  return settings;
}

MediationSettings MediationSettings::Load(const std::filesystem::path& assetsDir,
                                          const std::filesystem::path& dataDir, Log& log) {
  MediationSettings settings;
  // The raw document is kept beside the parsed settings because the override is merged as JSON,
  // before parsing.
  nlohmann::json base = nlohmann::json::object();
  const std::string assetName(kFile);
  std::error_code ec;
  if (!std::filesystem::exists(assetsDir / kFile, ec)) {
    log.Warning("ad mediation settings: no {} in the assets; the built-in settings apply",
                assetName);
  } else {
    try {
      base = SettingsReader::ReadFile(assetsDir / kFile, assetName);
      settings = FromJson(base, assetName);
    } catch (const SceneDataError& e) {
      log.Error("ad mediation settings: {}; the built-in settings apply", e.what());
      // The file may have been valid JSON with a bad field. Leaving that field in the base would
      // make the merged document fail too, and a good override would be lost with it.
      base = nlohmann::json::object();
    }
  }
  if (dataDir.empty()) return settings;
  const std::filesystem::path local = dataDir / kOverrideFile;
  if (!std::filesystem::exists(local, ec)) return settings;
  const std::string localName = local.string();
  try {
    nlohmann::json merged = base;
    // Objects merge key by key, lists are replaced whole, and a null removes the key. Overriding
    // {"a": "1", "b": "2"} with {"b": "3"} gives a = "1" and b = "3".
    merged.merge_patch(SettingsReader::ReadFile(local, localName));
    // If parsing throws, the assignment does not happen and the settings read so far stand.
    settings = FromJson(merged, localName);
    log.Info("ad mediation settings: {} applies over the game's own", localName);
  } catch (const SceneDataError& e) {
    log.Error("ad mediation settings: {}; the game's own settings apply", e.what());
  }
  return settings;
}

}  // namespace fenomen
