#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

class Log;

// What a text's placeholders are filled with: {"n": 3, "name": "Mia"}.
using TextArgs = nlohmann::json;

// The game's texts, one table per language (assets/strings/<code>.json, a
// flat object id -> text). English is the source: a text another language
// lacks is shown in English, and an id English lacks shows as the id itself,
// each logged once. Texts that live in the content tables (the level table,
// the house, the collection) join the English table through AddEnglish.
//
// Placeholders are named ("{n}", "{name}") and filled by Resolve. A count
// that changes the grammar has forms under "<id>.one", "<id>.few",
// "<id>.many" and "<id>.other", picked by the language's rule for args "n".
// An argument {"textId": "save.reason.disk_full"} is itself resolved.
class StringTables {
 public:
  static constexpr std::string_view kEnglish = "en";

  // Reads assets/strings/<code>.json for each language. A missing or broken
  // file is logged (file and place) and the language shows English.
  void Load(const std::filesystem::path& assetsDir, const std::vector<std::string>& languages,
            Log& log);
  // Parses one table from text; false (and a log line) on a fault.
  bool LoadTable(const std::string& language, std::string_view json, const std::string& fileName,
                 Log& log);
  // English kept in a content table, under its structural id; where from
  // ("content/levels.json") is listed for translators.
  void AddEnglish(const std::string& id, const std::string& text, const std::string& source);

  // The text of `id` in `language`, placeholders filled; for an id in no
  // table, `fallback` when there is one, else the id.
  std::string Resolve(std::string_view language, std::string_view id, const TextArgs& args,
                      Log& log, std::string_view fallback = {}) const;
  // The raw entry, or null.
  const std::string* Find(std::string_view language, std::string_view id) const;
  // True when `language` has `id` (or, for a counted text, each form its
  // rule picks).
  bool Has(std::string_view language, std::string_view id) const;

  // Every English id (plural forms under their base id), sorted.
  std::vector<std::string> EnglishIds() const;
  // English ids that `language` has no text for.
  std::vector<std::string> MissingIn(std::string_view language) const;
  // Where an English id's text is kept ("strings/en.json" or a content table).
  std::string SourceOf(std::string_view id) const;

  // "one", "few", "many" or "other" for a count in `language`.
  static std::string_view PluralForm(std::string_view language, long long n);
  // Fills "{name}" placeholders from `args`; unknown ones stay as written.
  static std::string Fill(std::string_view text, const TextArgs& args);

 private:
  std::string ResolveFilled(std::string_view language, std::string_view id, const TextArgs& args,
                            Log& log, std::string_view fallback) const;
  // The id a counted text resolves to in this language, or `id` itself.
  std::string FormId(std::string_view language, std::string_view id, const TextArgs& args) const;

  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
  std::map<std::string, std::string, std::less<>> sources_;  // content ids only
  mutable std::set<std::string, std::less<>> logged_;
};

}  // namespace fenomen
