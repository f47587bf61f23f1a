/*
 * Loads one input as a Russian string table beside two English plural texts, then resolves its ids
 * and a counted text, looking for crashes and escaping exceptions.
 */
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/Log.h"
#include "platform/services/StringTables.h"
#include "targets/FuzzEngine.h"
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

int StringTableFile(const std::uint8_t* data, std::size_t size) {
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  StringTables tables;
  tables.AddEnglish("shop.items.one", "{n} item", "fuzz");
  tables.AddEnglish("shop.items.other", "{n} items", "fuzz");
  const std::string_view text = AsText(data, size);
  if (!tables.LoadTable("ru", text, "strings/ru.json", log)) return 0;
  // Every text it holds, filled as the game fills one, counted or not.
  const TextArgs args = {{"n", 21}, {"name", "Mia"}, {"reason", {{"textId", "shop.items"}}}};
  // Without exceptions a failed parse gives a discarded value instead of throwing.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  for (const auto& [id, value] : doc.items())
    tables.Resolve("ru", id, args, log);
  // A count of 21 takes the singular form in Russian but the plural in English, so one number
  // reaches different plural rules.
  for (const char* language : {"ru", "fr", "tr", "en"})
    tables.Resolve(language, "shop.items", args, log);
  tables.MissingIn("ru");
  return 0;
}

}  // namespace fenomen::fuzz
