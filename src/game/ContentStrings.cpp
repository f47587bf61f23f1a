/*
 * Gathers the English texts of the content tables into StringTables, each under an id built from
 * its row's key. AddContentStrings takes the levels through LevelContent, then reads the other
 * tables as plain JSON with ReadTable and passes their lists to AddRows. Each text is added with
 * the name of the table it came from as its source.
 */
#include "game/ContentStrings.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "level/Hashtag.h"
#include "level/LevelContent.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/services/StringTables.h"

namespace fenomen {

namespace {

void AddLevels(StringTables& strings, const std::filesystem::path& assetsDir, Log& log) {
  const std::string source(LevelContent::kFile);
  try {
    // Loading comes before the first AddEnglish, so a SceneDataError from it is logged with no
    // level text added, and the other tables are still read.
    const LevelContent content = LevelContent::Load(assetsDir);
    for (const LevelContent::Row& row : content.Rows()) {
      const std::string id = fmt::format("level.{}.", row.level);
      strings.AddEnglish(id + "situation", row.situation, source);
      strings.AddEnglish(id + "left", row.left.label, source);
      strings.AddEnglish(id + "right", row.right.label, source);
      // The trend is made from the label of the winning side, so it follows any change to that
      // label.
      strings.AddEnglish(id + "trend",
                         Hashtag(row.rightSideIsRight ? row.right.label : row.left.label), source);
      // Only a row with live data has a second situation and choices; the test must come before
      // row.live is dereferenced.
      if (!row.live) continue;
      strings.AddEnglish(id + "second.situation", row.live->secondSituation, source);
      strings.AddEnglish(id + "second.left", row.live->secondLeft.label, source);
      strings.AddEnglish(id + "second.right", row.live->secondRight.label, source);
    }
  } catch (const SceneDataError& e) {
    log.Error("{}", e.what());
  }
}

// Adds `field` of every row of `list` as "<prefix>.<row's key>", the key a
// name or a number.
void AddRows(StringTables& strings, const nlohmann::json& doc, const char* list, const char* key,
             const char* field, const std::string& prefix, const std::string& source) {
  // A missing list adds nothing. Inside a list, a row without the key or a string text is skipped
  // alone, so one incomplete row does not hold back the rest.
  const auto rows = doc.find(list);
  if (rows == doc.end() || !rows->is_array()) return;
  for (const nlohmann::json& row : *rows) {
    if (!row.is_object()) continue;
    const auto name = row.find(key);
    const auto text = row.find(field);
    if (name == row.end() || text == row.end() || !text->is_string()) continue;
    std::string rowKey;
    if (name->is_string()) {
      rowKey = name->get<std::string>();
    } else if (name->is_number_integer()) {
      // A whole-number key is written in decimal: n = 2 under "milestone.reward" gives
      // "milestone.reward.2". Other kinds of key, fractions included, skip the row.
      rowKey = std::to_string(name->get<long long>());
    } else {
      continue;
    }
    strings.AddEnglish(prefix + "." + rowKey, text->get<std::string>(), source);
  }
}

nlohmann::json ReadTable(const std::filesystem::path& assetsDir, const std::string& name,
                         Log& log) {
  std::ifstream in(assetsDir / name);
  // With exceptions off, a file that cannot be opened or parsed yields a discarded value. The
  // empty object returned for it lets the AddRows calls that follow find no list and do nothing.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    log.Error("{}: cannot be read for its texts", (assetsDir / name).string());
    return nlohmann::json::object();
  }
  return doc;
}

}  // namespace

void AddContentStrings(StringTables& strings, const std::filesystem::path& assetsDir, Log& log) {
  AddLevels(strings, assetsDir, log);
  const std::string house = "content/house.json";
  const nlohmann::json houseDoc = ReadTable(assetsDir, house, log);
  AddRows(strings, houseDoc, "rooms", "room", "sign", "house.room", house);
  AddRows(strings, houseDoc, "locks", "field", "title", "house.lock", house);
  AddRows(strings, houseDoc, "buttons", "handler", "label", "house.prop", house);
  const std::string collection = "content/collection.json";
  const nlohmann::json collectionDoc = ReadTable(assetsDir, collection, log);
  AddRows(strings, collectionDoc, "items", "name", "label", "collection.item", collection);
  // The same items are walked a second time for another field, so an item without a pill still
  // keeps its label.
  AddRows(strings, collectionDoc, "items", "name", "pill", "collection.pill", collection);
  const std::string milestones = "content/milestones.json";
  const nlohmann::json milestoneDoc = ReadTable(assetsDir, milestones, log);
  AddRows(strings, milestoneDoc, "rows", "n", "reward", "milestone.reward", milestones);
  // The outfit progress's slots name the same costumes as the cabinet, by
  // the cabinet's words.
  const std::string wardrobe = "content/wardrobe.json";
  const nlohmann::json wardrobeDoc = ReadTable(assetsDir, wardrobe, log);
  AddRows(strings, wardrobeDoc, "cabinet", "name", "label", "wardrobe.costume", wardrobe);
}

}  // namespace fenomen
