#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/StringTables.h"

namespace fenomen {

class Log;

// The languages the game ships (assets/languages.json:
// {"available": ["en", "tr"], "default": "en"}) and the one selected: the
// first of $LANGUAGE, $LC_ALL and $LANG whose language code is available,
// else the default. Without the file there is English only; a broken file is
// logged and read as English only too. It also holds the string tables of
// those languages (StringTables) and resolves text ids in the selected one.
class Localisation {
 public:
  Localisation(const std::filesystem::path& assetsDir, Log& log);

  const std::vector<std::string>& AvailableLanguages() const { return available_; }
  const std::string& SelectedLanguage() const { return selected_; }
  const std::string& DefaultLanguage() const { return default_; }
  bool IsAvailable(std::string_view code) const;
  // Selects an available language and tells the listeners; false (and no
  // change) otherwise.
  bool Select(std::string_view code);
  // Called after each selection with the language's code: the engine shows
  // every text in it, the game keeps it.
  void OnSelected(std::function<void(const std::string&)> listener);

  // The language the system asks for (the locale variables), when it is
  // available; else the default.
  const std::string& SystemLanguage() const { return system_; }

  // The text of `id` in the selected language, placeholders filled (for an
  // id in no table: `fallback`, else the id).
  std::string Say(std::string_view id, const TextArgs& args = {},
                  std::string_view fallback = {}) const;
  StringTables& Strings() { return strings_; }
  const StringTables& Strings() const { return strings_; }

  // The language code of a locale name: "tr_TR.UTF-8" -> "tr", "C" -> "".
  static std::string LanguageCode(std::string_view locale);

 private:
  void ReadFile(const std::filesystem::path& file, Log& log);
  void SelectFromEnvironment();

  std::vector<std::string> available_{"en"};
  std::string default_ = "en";
  std::string selected_ = "en";
  std::string system_ = "en";
  StringTables strings_;
  std::vector<std::function<void(const std::string&)>> listeners_;
  Log& log_;
};

}  // namespace fenomen
