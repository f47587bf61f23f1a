#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fenomen::fuzz {

// One fuzz target: the data file it reads and the function that reads one
// input the way the game reads that file. A fault in the data is a clear
// error and returns 0; anything else (a crash, an exception that escapes, a
// sanitizer report) is a finding.
struct Target {
  std::string_view name;  // also the folder of its corpus: fuzz/corpus/<name>
  int (*run)(const std::uint8_t* data, std::size_t size);
};

// A scene file, built the way a scene load builds it (nothing attached).
int SceneFile(const std::uint8_t* data, std::size_t size);
// A template instance with its overrides and "set" patches, over the real
// templates: {"template": "LevelCanvas", "set": {...}, ...}.
int TemplatePatch(const std::uint8_t* data, std::size_t size);
// The level table, content/levels.json.
int LevelTable(const std::uint8_t* data, std::size_t size);
// A file given to `fenomen save import`.
int SaveImport(const std::uint8_t* data, std::size_t size);
// The analytics settings, settings/analytics.json.
int AnalyticsSettingsFile(const std::uint8_t* data, std::size_t size);
// The ads' settings: settings/mediation.json, settings/zavo.json and
// settings/privacy_links.json, one input read as each.
int AdsSettingsFiles(const std::uint8_t* data, std::size_t size);

// A language's string table, assets/strings/<code>.json, and its texts
// resolved with placeholders and counts.
int StringTableFile(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& Targets();
// Null for an unknown name.
const Target* FindTarget(std::string_view name);

}  // namespace fenomen::fuzz
