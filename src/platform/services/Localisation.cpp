/*
 * Decides which language the game speaks and looks texts up in it. Construction goes in a fixed
 * order: the language list, the string tables for those languages, then the choice from the
 * environment, each step using what the one before it set. Afterwards the language changes only
 * through Select, which passes the new code to the listeners. Say reads the selection on each
 * call, so later texts follow the change at once.
 */
#include "platform/services/Localisation.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"

namespace fenomen {

Localisation::Localisation(const std::filesystem::path& assetsDir, Log& log) : log_(log) {
  const auto file = assetsDir / "languages.json";
  std::error_code ec;
  if (!assetsDir.empty() && std::filesystem::exists(file, ec)) ReadFile(file, log);
  // Assets without a strings folder (a test's own scenes) have no tables.
  if (!assetsDir.empty() && std::filesystem::is_directory(assetsDir / "strings", ec)) {
    strings_.Load(assetsDir, available_, log);
  }
  SelectFromEnvironment();
  // Kept apart from selected_, so a later Select does not alter what the system asked for.
  system_ = selected_;
}

std::string Localisation::Say(std::string_view id, const TextArgs& args,
                              std::string_view fallback) const {
  return strings_.Resolve(selected_, id, args, log_, fallback);
}

// The members are assigned only after every check has passed, so a failure at any point leaves the
// built-in English in place.
void Localisation::ReadFile(const std::filesystem::path& file, Log& log) {
  const auto fail = [&](const std::string& reason) {
    log.Error("{}: {}; using English only", file.string(), reason);
  };
  std::ifstream in(file);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("expected an object {\"available\": [...], \"default\": ...}");
  const auto list = doc.find("available");
  if (list == doc.end() || !list->is_array() || list->empty()) {
    return fail("\"available\" must be a non-empty list of language codes");
  }
  std::vector<std::string> codes;
  for (const auto& entry : *list) {
    // An entry must equal its own language code: "tr" passes, while "TR" and "tr_TR" both reduce
    // to "tr" and are refused.
    if (!entry.is_string() || LanguageCode(entry.get<std::string>()) != entry.get<std::string>()) {
      return fail("\"available\" holds " + entry.dump() + ", not a language code like \"en\"");
    }
    if (std::find(codes.begin(), codes.end(), entry.get<std::string>()) == codes.end()) {
      codes.push_back(entry.get<std::string>());
    }
  }
  // Without a "default" key the first language listed serves as the default.
  std::string fallback = codes.front();
  if (const auto def = doc.find("default"); def != doc.end()) {
    if (!def->is_string() ||
        std::find(codes.begin(), codes.end(), def->get<std::string>()) == codes.end()) {
      return fail("\"default\" must be one of the available languages");
    }
    fallback = def->get<std::string>();
  }
  available_ = std::move(codes);
  default_ = fallback;
  selected_ = fallback;
}

std::string Localisation::LanguageCode(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (c < 'A' || (c > 'Z' && c < 'a') || c > 'z') return {};
    code.push_back(static_cast<char>(c | 0x20));  // ASCII lower case
  }
  if (code.size() < 2 || code.size() > 3) return {};  // "C", "POSIX" and junk
  return code;
}

void Localisation::SelectFromEnvironment() {
  selected_ = default_;
  // $LANGUAGE is a list by preference ("tr:en"); the others name one locale.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr) continue;
    std::string_view rest = value;
    // With "de:tr_TR:en" and only en and tr available, "de" is skipped and "tr" wins. A variable
    // with no available language falls through to the next one.
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      const std::string code = LanguageCode(rest.substr(0, colon));
      if (IsAvailable(code)) {
        selected_ = code;
        return;
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
}

bool Localisation::IsAvailable(std::string_view code) const {
  return !code.empty() && std::find(available_.begin(), available_.end(), code) != available_.end();
}

bool Localisation::Select(std::string_view code) {
  if (!IsAvailable(code)) return false;
  selected_ = std::string(code);
  // Listeners run in the order they were added, even when the code was already selected.
  for (const auto& listener : listeners_)
    listener(selected_);
  return true;
}

void Localisation::OnSelected(std::function<void(const std::string&)> listener) {
  listeners_.push_back(std::move(listener));
}

}  // namespace fenomen
