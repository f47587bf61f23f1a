/*
 * Holds texts in one map per language and turns an id plus arguments into a finished string.
 * Tables come from JSON files and from AddEnglish, and they merge by id, so the later of two texts
 * with the same id stays. A lookup first resolves arguments that are texts themselves, then picks
 * the plural form, then finds the entry, and fills placeholders last. When the language has no
 * entry, the form is picked again by English rules and the English table is tried. The coverage
 * queries at the end fold plural forms into a base id.
 */
#include "platform/services/StringTables.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace fenomen {

namespace {

// The leading dot is part of each suffix, so an id that merely ends in the letters "one" is not
// taken for a plural form.
constexpr std::array<std::string_view, 4> kForms{".one", ".few", ".many", ".other"};

// The base id of a counted text's form ("shop.items.few" -> "shop.items").
std::string BaseId(const std::string& id) {
  for (std::string_view form : kForms) {
    // The strict size test leaves an id that is nothing but a suffix whole, so a base id is never
    // cut down to empty.
    if (id.size() > form.size() && id.ends_with(form)) return id.substr(0, id.size() - form.size());
  }
  return id;
}

// Strings are taken out directly because dump() would put JSON quotes around them. Booleans, null,
// arrays and objects do appear as JSON text, such as true.
std::string ArgText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return fmt::format("{}", value.get<long long>());
  if (value.is_number()) return fmt::format("{}", value.get<double>());
  return value.dump();
}

}  // namespace

// Each language stands alone: a file that cannot be opened or parsed is skipped and the loop goes
// on to the next.
void StringTables::Load(const std::filesystem::path& assetsDir,
                        const std::vector<std::string>& languages, Log& log) {
  for (const std::string& language : languages) {
    const std::filesystem::path file = assetsDir / "strings" / (language + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      log.Error("{}: cannot be read; {} shows English", file.string(), language);
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    LoadTable(language, text.str(), file.string(), log);
  }
}

bool StringTables::LoadTable(const std::string& language, std::string_view json,
                             const std::string& fileName, Log& log) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    log.Error("{}: not valid JSON at byte {}: {}; {} shows English", fileName, e.byte, e.what(),
              language);
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number too big for a double ("1e1000") is not a parse error.
    log.Error("{}: not valid JSON: {}; {} shows English", fileName, e.what(), language);
    return false;
  }
  if (!doc.is_object()) {
    log.Error("{}: expected an object of id -> text; {} shows English", fileName, language);
    return false;
  }
  // Entries gather in a local table first, so a non-text value halfway through rejects the file
  // without leaving part of it in tables_.
  std::map<std::string, std::string, std::less<>> table;
  for (const auto& [id, text] : doc.items()) {
    if (!text.is_string()) {
      log.Error("{}: \"{}\" is {}, not a text; {} shows English", fileName, id, text.dump(),
                language);
      return false;
    }
    table[id] = text.get<std::string>();
  }
  // Merged entry by entry instead of replacing the map, which keeps English texts that AddEnglish
  // stored before this load.
  auto& kept = tables_[language];
  for (auto& [id, text] : table)
    kept[id] = std::move(text);
  return true;
}

void StringTables::AddEnglish(const std::string& id, const std::string& text,
                              const std::string& source) {
  tables_[std::string(kEnglish)][id] = text;
  sources_[id] = source;
}

// An empty text still gives a non-null pointer, so callers can tell it from a missing one. The
// pointer leads into the table itself, and a later load or AddEnglish for the same id changes the
// text behind it.
const std::string* StringTables::Find(std::string_view language, std::string_view id) const {
  const auto table = tables_.find(language);
  if (table == tables_.end()) return nullptr;
  const auto entry = table->second.find(id);
  return entry == table->second.end() ? nullptr : &entry->second;
}

// The form lists here must match what PluralForm can return for each language; a form missing from
// the list would go unnoticed by MissingIn.
bool StringTables::Has(std::string_view language, std::string_view id) const {
  if (Find(language, id) != nullptr) return true;
  // A counted text: every form the language's rule picks.
  const std::vector<std::string_view> forms =
      language == "ru"   ? std::vector<std::string_view>{"one", "few", "many"}
      : language == "tr" ? std::vector<std::string_view>{"other"}
                         : std::vector<std::string_view>{"one", "other"};
  return std::all_of(forms.begin(), forms.end(), [&](std::string_view form) {
    return Find(language, std::string(id) + "." + std::string(form)) != nullptr;
  });
}

// Tries the exact form, then ".other", then the plain id. The plain id comes back without a check
// that it exists, so the caller still has to look it up.
std::string StringTables::FormId(std::string_view language, std::string_view id,
                                 const TextArgs& args) const {
  std::string plain(id);
  if (!args.is_object()) return plain;
  const auto n = args.find("n");
  if (n == args.end() || !n->is_number()) return plain;
  // A count given as a float ("2.5K" followers) picks the form of its whole part.
  const double count = std::clamp(n->get<double>(), -1e15, 1e15);
  // The clamp above keeps this cast within the range of long long and the negation in PluralForm
  // from overflowing. The cast drops the fraction: 2.5 counts as 2, which is "few" in Russian and
  // "other" in English.
  const std::string form =
      plain + "." + std::string(PluralForm(language, static_cast<long long>(count)));
  if (Find(language, form) != nullptr) return form;
  if (Find(language, plain + ".other") != nullptr) return plain + ".other";
  return plain;
}

// Works on a copy, so the caller's arguments stay as they were. Nested texts must become strings
// before ResolveFilled, since ArgText would print an object as raw JSON.
std::string StringTables::Resolve(std::string_view language, std::string_view id,
                                  const TextArgs& args, Log& log, std::string_view fallback) const {
  // An argument {"textId": "..."} is a text of its own, in the same language.
  TextArgs filled = args;
  if (filled.is_object()) {
    for (auto& [name, value] : filled.items()) {
      if (value.is_object() && value.contains("textId") && value["textId"].is_string()) {
        // The nested text gets an empty argument object, so its own placeholders stay as written
        // and the recursion ends after one level.
        value = Resolve(language, value["textId"].get<std::string>(), TextArgs::object(), log);
      }
    }
  }
  return ResolveFilled(language, id, filled, log, fallback);
}

std::string StringTables::ResolveFilled(std::string_view language, std::string_view id,
                                        const TextArgs& args, Log& log,
                                        std::string_view fallback) const {
  const std::string wanted = FormId(language, id, args);
  if (const std::string* text = Find(language, wanted)) return Fill(*text, args);
  // The form is chosen afresh for English: with n = 3 a Russian lookup wants ".few", while English
  // needs ".other".
  const std::string* english = Find(kEnglish, FormId(kEnglish, id, args));
  // Keyed by the id without its form, so a counted text logs once per language, whatever counts
  // are shown.
  const std::string key = std::string(language) + ":" + std::string(id);
  if (!logged_.contains(key)) {
    logged_.insert(key);
    if (english != nullptr) {
      log.Warning("text \"{}\" has no {} translation; showing English", id, language);
    } else {
      log.Error("text \"{}\" is in no string table; showing its id", id);
    }
  }
  if (english != nullptr) return Fill(*english, args);
  // Neither the fallback nor the id goes through Fill, so braces in them are shown as they are.
  return std::string(fallback.empty() ? id : fallback);
}

std::vector<std::string> StringTables::EnglishIds() const {
  // The set folds "shop.items.one" and "shop.items.other" into a single "shop.items" and gives the
  // sorted order.
  std::set<std::string> ids;
  if (const auto table = tables_.find(kEnglish); table != tables_.end()) {
    for (const auto& [id, text] : table->second)
      ids.insert(BaseId(id));
  }
  return {ids.begin(), ids.end()};
}

// A counted text lacking just one form its language needs is listed too, for instance a Russian
// one without ".many".
std::vector<std::string> StringTables::MissingIn(std::string_view language) const {
  std::vector<std::string> missing;
  for (const std::string& id : EnglishIds()) {
    if (!Has(language, id)) missing.push_back(id);
  }
  return missing;
}

// An id that AddEnglish never received gets the English file as its answer, even when no table
// holds it.
std::string StringTables::SourceOf(std::string_view id) const {
  const auto source = sources_.find(id);
  return source == sources_.end() ? std::string("strings/en.json") : source->second;
}

// The sign is ignored, so -1 takes the same form as 1. In Russian the last digit decides except
// for 11 to 14, which the last two digits catch: 21 is "one", 22 is "few", while 11, 12 and 25 are
// "many".
std::string_view StringTables::PluralForm(std::string_view language, long long n) {
  const long long a = n < 0 ? -n : n;
  if (language == "ru") {
    const long long ten = a % 10;
    const long long hundred = a % 100;
    if (ten == 1 && hundred != 11) return "one";
    if (ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14)) return "few";
    return "many";
  }
  // French counts 0 and 1 as one; Turkish shows a noun after a number in
  // its singular, so one form serves it.
  if (language == "fr") return a <= 1 ? "one" : "other";
  if (language == "tr") return "other";
  return a == 1 ? "one" : "other";
}

// One pass from left to right: inserted values are not scanned again, so a player's name
// containing "{n}" stays literal. With n = 3 only, "{n} of {max}" becomes "3 of {max}".
std::string StringTables::Fill(std::string_view text, const TextArgs& args) {
  if (!args.is_object() || args.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // Everything before i is already in out. An opening brace with no closing one ends the loop, and
  // the append after it copies the rest unchanged.
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    const std::string name(text.substr(open + 1, close - open - 1));
    const auto value = args.find(name);
    if (value != args.end()) {
      out += ArgText(*value);
    } else {
      out.append(text.substr(open, close - open + 1));
    }
    i = close + 1;
  }
  out.append(text.substr(i));
  return out;
}

}  // namespace fenomen
