/*
 * Turns the partner list in the settings file into PrivacyLink records in the fixed order of
 * Keys(). Load reads the file and hands it to FromJson, which checks it against Keys(); a
 * SceneDataError on the way makes Load return Defaults() instead. Both outcomes have one entry per
 * key at the same index.
 */
#include "ads/PrivacyLinks.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/SettingsReader.h"
#include "platform/core/WebOpener.h"

namespace fenomen {

const std::vector<std::string>& PrivacyLinks::Keys() {
  static const std::vector<std::string> keys = {
      "STAGE_ADS_NETWORK",       "LOCAL_MEDIATION",    "ADMOB_NETWORK",  "ADCOLONY_NETWORK",
      "AMAZON_NETWORK",          "CHARTBOOST_NETWORK", "FYBER_NETWORK",  "INMOBI_NETWORK",
      "IRONSOURCE_NETWORK",      "MINTEGRAL_NETWORK",  "NEND_NETWORK",   "SMAATO_NETWORK",
      "TIKTOK_NETWORK",          "VERIZON_NETWORK",    "YANDEX_NETWORK", "VUNGLE_NETWORK",
      "SOCIAL_AUDIENCE_NETWORK", "MYTARGET_NETWORK",
  };
  return keys;
}

std::vector<PrivacyLink> PrivacyLinks::Defaults() {
  std::vector<PrivacyLink> links;
  // Same length and order as a loaded list, so an index means the same partner in both.
  for (const std::string& key : Keys())
    links.push_back({key, "", ""});
  return links;
}

std::vector<PrivacyLink> PrivacyLinks::FromJson(const nlohmann::json& document,
                                                const std::string& fileName) {
  const SettingsReader reader(document, fileName);
  reader.AllowOnly({"links"});
  const nlohmann::json* list = reader.Find("links");
  const std::vector<std::string>& keys = Keys();
  // Fail has to throw here, because the next line dereferences the pointer.
  if (list == nullptr) reader.Fail("links", "missing field");
  // The size check keeps the indexing below in range. Together with the key comparison at each
  // position it also rules out missing, extra and repeated partners.
  if (!list->is_array() || list->size() != keys.size()) {
    reader.Fail("links", fmt::format("expected a list of the {} ad partners", keys.size()));
  }
  std::vector<PrivacyLink> links;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SettingsReader entry((*list)[i], fileName, fmt::format("links[{}]", i));
    entry.AllowOnly({"key", "name", "url"});
    PrivacyLink link;
    entry.Read("key", link.key);
    entry.Read("name", link.name);
    entry.Read("url", link.url);
    // Position matters: with the first two entries swapped, the read already fails at links[0].
    if (link.key != keys[i]) {
      entry.Fail("key", fmt::format("expected \"{}\" here, got \"{}\"", keys[i], link.key));
    }
    // An empty address is accepted and means the partner has no page; only a filled one is
    // checked.
    if (!link.url.empty() && !IsSafeWebAddress(link.url)) {
      entry.Fail("url", "not an http or https address");
    }
    links.push_back(std::move(link));
  }
  return links;
}

std::vector<PrivacyLink> PrivacyLinks::Load(const std::filesystem::path& assetsDir, Log& log) {
  const std::string file(kFile);
  // One bad entry discards the whole file; entries read before it are not kept.
  try {
    return FromJson(SettingsReader::ReadFile(assetsDir / kFile, file), file);
  } catch (const SceneDataError& e) {
    log.Error("privacy links: {}; the partners' pages are not offered", e.what());
    return Defaults();
  }
}

}  // namespace fenomen
