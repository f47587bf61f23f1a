/*
 * Reads the two tokens strictly: the document's shape first, then unknown fields, then each token.
 * FromJson turns the JSON library's own exceptions into SceneDataError, so LoadOrLog needs to
 * catch that one type only.
 */
#include "analytics/AnalyticsSettings.h"

#include <fmt/format.h>

#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/ScenePatch.h"
#include "platform/services/AttributionTracker.h"

namespace fenomen {

namespace {

std::string ReadToken(const nlohmann::json& document, const std::string& fileName,
                      std::string_view key) {
  const auto it = document.find(key);
  if (it == document.end()) throw SceneDataError(fileName, std::string(key), "missing field");
  if (!it->is_string()) {
    throw SceneDataError(fileName, std::string(key),
                         fmt::format("wrong value type: expected text, got {}", JsonTypeName(*it)));
  }
  // Only reached for text, so the conversion cannot fail on the type.
  const std::string token = it->get<std::string>();
  if (!AttributionTracker::IsValidToken(token)) {
    // The value is quoted as escaped ASCII with broken UTF-8 replaced, so that writing the message
    // does not itself throw on a bad string.
    throw SceneDataError(
        fileName, std::string(key),
        fmt::format("{} is not a 6-character token of a-z and 0-9",
                    it->dump(-1, ' ', true, nlohmann::json::error_handler_t::replace)));
  }
  return token;
}

}  // namespace

AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& assetsDir) {
  const std::string file(kFile);
  return FromJson(ReadSceneData(assetsDir / kFile, file), file);
}

AnalyticsSettings AnalyticsSettings::FromJson(const nlohmann::json& document,
                                              const std::string& fileName) try {
  // This comes first because the loop below asks for keys, which only an object has.
  if (!document.is_object()) {
    throw SceneDataError(fileName, "top level",
                         "expected {\"interstitialToken\": ..., \"levelLeftToken\": ...}");
  }
  // Running this before the tokens are read makes a misspelt name show up as an unknown field, not
  // as the other one missing.
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "interstitialToken" && it.key() != "levelLeftToken") {
      throw SceneDataError(fileName, it.key(), "unknown field");
    }
  }
  AnalyticsSettings settings;
  settings.interstitialToken = ReadToken(document, fileName, "interstitialToken");
  settings.levelLeftToken = ReadToken(document, fileName, "levelLeftToken");
  return settings;
} catch (const nlohmann::json::exception& e) {
  // Whatever the JSON library throws past the checks is a fault of the file too.
  throw SceneDataError(fileName, "(while reading)", e.what());
}

AnalyticsSettings AnalyticsSettings::LoadOrLog(const std::filesystem::path& assetsDir, Log& log) {
  try {
    return Load(assetsDir);
  } catch (const SceneDataError& e) {
    log.Error("analytics settings: {}; no attribution events are sent", e.what());
    // Both tokens come back empty, even when only one was at fault.
    return {};
  }
}

}  // namespace fenomen
