/*
 * Checks how text ids resolve to shown text through JSON tables for English, Russian and French.
 * The fixture feeds three tables in from memory, and Say() resolves against them with a shared
 * log, so missed translations can be counted afterwards. English serves as the fallback for an id
 * that another language lacks, and an id in no table comes back as itself. The last test goes
 * through real files instead, with a fresh folder, log and table set for each broken Spanish file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/StringTables.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

class StringTablesTest : public ::testing::Test {
 protected:
  StringTablesTest() {
    log_.SetEchoLevel(LogLevel::Error);
    // Plural forms are separate keys with a suffix but share one id: callers ask for shop.items
    // and n picks the form.
    EXPECT_TRUE(tables_.LoadTable("en", R"({
      "shop.title": "Shop",
      "shop.greeting": "Hi {name}, {n} new",
      "shop.items.one": "{n} item",
      "shop.items.other": "{n} items",
      "shop.reason": "the shop is shut",
      "shop.notice": "Closed: {reason}."
    })",
                                  "en.json", log_));
    EXPECT_TRUE(tables_.LoadTable("ru", R"({
      "shop.title": "Магазин",
      "shop.items.one": "{n} вещь",
      "shop.items.few": "{n} вещи",
      "shop.items.many": "{n} вещей",
      "shop.reason": "магазин закрыт",
      "shop.notice": "Закрыто: {reason}."
    })",
                                  "ru.json", log_));
    EXPECT_TRUE(tables_.LoadTable("fr", R"({
      "shop.items.one": "{n} article",
      "shop.items.other": "{n} articles"
    })",
                                  "fr.json", log_));
  }
  std::string Say(const char* language, const char* id, const TextArgs& args = TextArgs::object()) {
    return tables_.Resolve(language, id, args, log_);
  }

  Log log_;
  StringTables tables_;
};

TEST_F(StringTablesTest, ResolvesInTheLanguageWithItsPluralFormsAndFillsPlaceholders) {
  struct Case {
    const char* language;
    const char* id;
    TextArgs args;
    std::string shown;
  };
  // Russian picks by the last digits: 21 ends in 1 and takes one, 3 takes few, while 11 and 14
  // fall among the teens and take many, as 25 does with its final 5.
  const Case cases[] = {
      {"ru", "shop.title", TextArgs::object(), "Магазин"},
      {"en", "shop.greeting", {{"name", "Mia"}, {"n", 3}}, "Hi Mia, 3 new"},
      {"en", "shop.items", {{"n", 1}}, "1 item"},
      {"en", "shop.items", {{"n", 0}}, "0 items"},
      {"fr", "shop.items", {{"n", 0}}, "0 article"},  // French counts 0 as one
      {"fr", "shop.items", {{"n", 2}}, "2 articles"},
      {"ru", "shop.items", {{"n", 1}}, "1 вещь"},
      {"ru", "shop.items", {{"n", 21}}, "21 вещь"},
      {"ru", "shop.items", {{"n", 3}}, "3 вещи"},
      {"ru", "shop.items", {{"n", 11}}, "11 вещей"},
      {"ru", "shop.items", {{"n", 14}}, "14 вещей"},
      {"ru", "shop.items", {{"n", 25}}, "25 вещей"},
      // An argument that is a text id of its own, in the same language.
      {"ru", "shop.notice", {{"reason", {{"textId", "shop.reason"}}}}, "Закрыто: магазин закрыт."},
      // Not in this language: English; in no table: the id.
      {"ru", "shop.greeting", {{"name", "Mia"}, {"n", 2}}, "Hi Mia, 2 new"},
      {"ru", "shop.nowhere", TextArgs::object(), "shop.nowhere"},
      // A placeholder nobody fills stays as written.
      {"en", "shop.greeting", {{"n", 1}}, "Hi {name}, 1 new"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Say(c.language, c.id, c.args), c.shown)
        << c.language << " " << c.id << " " << c.args.dump();
  }
}

TEST_F(StringTablesTest, AMissingTranslationIsLoggedOnceAndListedForTranslators) {
  Say("ru", "shop.greeting");
  Say("ru", "shop.greeting");
  std::size_t lines = 0;
  for (const std::string& line : log_.Lines())
    lines += line.find("\"shop.greeting\" has no ru translation") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  // Russian shop.items is not listed although it has no "other" form; one, few and many are
  // enough.
  EXPECT_EQ(tables_.MissingIn("ru"), std::vector<std::string>{"shop.greeting"});
  // The two plural keys count as one id, so English has 5 ids here; French has shop.items alone
  // and misses the other 4.
  EXPECT_EQ(tables_.MissingIn("fr").size(), tables_.EnglishIds().size() - 1);  // all but items
}

TEST_F(StringTablesTest, ContentEnglishJoinsTheEnglishTableWithItsSource) {
  tables_.AddEnglish("level.3.situation", "A garden wedding", "content/levels.json");
  EXPECT_EQ(Say("en", "level.3.situation"), "A garden wedding");
  EXPECT_EQ(Say("ru", "level.3.situation"), "A garden wedding");
  EXPECT_EQ(tables_.SourceOf("level.3.situation"), "content/levels.json");
  // The fixture passed "en.json" as the file name, yet the source is expected with its strings/
  // folder.
  EXPECT_EQ(tables_.SourceOf("shop.title"), "strings/en.json");
}

TEST(StringTablesFileTest, ABrokenTableIsNamedInTheLogAndItsLanguageShowsEnglish) {
  struct Case {
    const char* content;
    const char* logged;
  };
  // The trailing comma breaks the syntax, 7 and the array have the wrong type, and 1e1000 is
  // well-formed but too large for a double, which counts as not valid JSON as well.
  const Case cases[] = {
      {R"({"shop.title": "Tienda",})", "strings/es.json: not valid JSON at byte"},
      {R"({"shop.title": 7})", "strings/es.json: \"shop.title\" is 7, not a text"},
      {R"(["Tienda"])", "strings/es.json: expected an object"},
      {R"({"shop.title": 1e1000})", "strings/es.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    test::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "strings");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before Load reads them.
    std::ofstream(assets.Path() / "strings" / "en.json") << R"({"shop.title": "Shop"})";
    std::ofstream(assets.Path() / "strings" / "es.json") << c.content;
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    StringTables tables;
    tables.Load(assets.Path(), {"en", "es"}, log);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(log.Contains("es shows English"));
    EXPECT_EQ(tables.Resolve("es", "shop.title", TextArgs::object(), log), "Shop");
  }
}

}  // namespace
}  // namespace fenomen
