/*
 * Prints the English texts, then what each other language lacks, as tab-separated lines. The
 * tables from Localisation and the content strings added to them are read as one set, and the exit
 * code comes from the log they share.
 */
#include "app/StringsCommand.h"

#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "game/ContentStrings.h"
#include "platform/core/Log.h"
#include "platform/services/Localisation.h"

namespace fenomen {

namespace {

// Tabs and line breaks inside a text would split its line.
std::string OneLine(const std::string& text) {
  // Written as two visible characters each, a break or tab keeps every entry at one line and three
  // fields.
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int RunStrings(const AppOptions& options, std::ostream& out, std::ostream& err) {
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  Localisation languages(options.AssetsDir(), log);
  StringTables& strings = languages.Strings();
  AddContentStrings(strings, options.AssetsDir(), log);

  const std::vector<std::string> ids = strings.EnglishIds();
  const std::string english(StringTables::kEnglish);
  for (const std::string& id : ids) {
    // An id without a text of its own is looked up by form, so "coins" would be tried as
    // "coins.one" and "coins.other".
    if (const std::string* text = strings.Find(english, id)) {
      out << id << '\t' << OneLine(*text) << '\t' << strings.SourceOf(id) << '\n';
      continue;
    }
    // A counted text: each of its English forms.
    for (const char* form : {"one", "other"}) {
      const std::string formId = id + "." + form;
      if (const std::string* text = strings.Find(english, formId)) {
        out << formId << '\t' << OneLine(*text) << '\t' << strings.SourceOf(formId) << '\n';
      }
    }
  }
  for (const std::string& code : languages.AvailableLanguages()) {
    if (code == english) continue;
    const std::vector<std::string> missing = strings.MissingIn(code);
    for (const std::string& id : missing)
      out << "missing\t" << code << '\t' << id << '\n';
    // With 200 ids and 3 missing this prints "197 of 200 translated".
    out << "language\t" << code << '\t' << ids.size() - missing.size() << " of " << ids.size()
        << " translated\n";
  }
  // Missing translations are normal output; only an error logged along the way changes the exit
  // code.
  if (log.Contains("[error]")) {
    err << "strings: some tables could not be read (see above)\n";
    return 1;
  }
  return 0;
}

}  // namespace fenomen
