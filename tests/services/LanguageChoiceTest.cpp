/*
 * Follows the chosen language from the system locale through the engine's language service into
 * the stored key and onto the texts on screen. The environment is set first, then a game is built,
 * which picks its language at the first start; after that only a selection may change it.
 * Relaunching the game shows what was really stored, since the service has to come up in the same
 * language again. The later tests load a level and compare its texts before and after a change,
 * once through code and once through the settings button.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"
#include "services/LanguageChoice.h"
#include "state/Keys.h"
#include "support/RealGame.h"
#include "support/SceneQueries.h"

namespace fenomen {
namespace {

// The locale variables as a test sets them, put back afterwards.
class Locale {
 public:
  explicit Locale(const char* lang) {
    // In the usual locale lookup LANGUAGE and LC_ALL outrank LANG, so a value left in the
    // developer's shell would hide the one under test.
    Set("LANGUAGE", std::nullopt);
    Set("LC_ALL", std::nullopt);
    Set("LANG", lang);
  }
  ~Locale() {
    for (const auto& [name, value] : saved_) {
      // A variable that did not exist before is removed again; setting it to an empty string would
      // leave a different environment behind.
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const char* name, std::optional<std::string> value) {
    // Only the first Set of a name records the old value. A second one would otherwise save the
    // test's own value and the destructor would put that back. The old value is copied into a
    // string because the pointer from getenv may not survive the setenv that follows.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

const std::string& Selected(test::TestGame& game) {
  return game.GetEngine().Services().Languages().SelectedLanguage();
}

TEST(LanguageChoiceTest, TheFirstStartTakesTheSystemsLanguageAndLaterStartsKeepIt) {
  struct Case {
    const char* firstLang;
    std::string first;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "de"},
      {"ru_RU.UTF-8", "ru"},
      {"ja_JP.UTF-8", "en"},  // not one of the eight
      {"C.UTF-8", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLang);
    // Must exist before the game, whose first start reads the language. The optional lets the test
    // end this locale in the middle of the case.
    std::optional<Locale> locale(c.firstLang);
    test::RealGame game;
    EXPECT_EQ(Selected(game), c.first);
    EXPECT_EQ(keys::Language.Get(game.Store()), c.first);
    // The system changes; the game keeps the language it started in.
    locale.reset();
    // Created only after the first locale has been put back. The other way round it would save the
    // first test value as the old one and leave it set when the case ends.
    Locale later("fr_FR.UTF-8");
    game.Relaunch();
    EXPECT_EQ(Selected(game), c.first);
  }
}

TEST(LanguageChoiceTest, APickedLanguageIsKeptAndAnUnknownOneChangesNothing) {
  Locale locale("de_DE.UTF-8");
  test::RealGame game;
  Engine& engine = game.GetEngine();
  EXPECT_TRUE(language::Select(engine, "tr"));
  EXPECT_FALSE(language::Select(engine, "xx"));
  // The list has eight entries, so the valid positions are 0 to 7; 8 and -1 are the nearest ones
  // outside. Each refused call has to leave "tr" selected.
  EXPECT_FALSE(language::SelectAt(engine, 8));
  EXPECT_FALSE(language::SelectAt(engine, -1));
  EXPECT_EQ(Selected(game), "tr");
  game.Relaunch();
  EXPECT_EQ(Selected(game), "tr");
  // Position by position through the list, the way the language button goes.
  const auto& list = game.GetEngine().Services().Languages().AvailableLanguages();
  ASSERT_EQ(list.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    // The engine is fetched through the game again, so nothing after the relaunch relies on the
    // reference taken before it.
    EXPECT_TRUE(language::SelectAt(game.GetEngine(), i));
    EXPECT_EQ(language::SelectedPosition(game.GetEngine()), i);
    EXPECT_EQ(keys::Language.Get(game.Store()), list[static_cast<std::size_t>(i)]);
  }
}

TEST(LanguageChoiceTest, ANewLanguageShowsAtOnceOnEveryTextWithAnIdShownOrHidden) {
  Locale locale("en_GB.UTF-8");
  test::RealGame game;
  Engine& engine = game.GetEngine();
  Log& log = engine.GetLog();
  StringTables& strings = engine.Services().Languages().Strings();
  // The two tables add one key to languages that already have texts: "language.name" still
  // resolves below. The {n} is filled from the text's arguments, so n = 3 gives "3 things". Both
  // languages need the key, as the same text is read before and after the switch.
  ASSERT_TRUE(strings.LoadTable("de", R"({"test.count": "{n} Sachen"})", "test", log));
  ASSERT_TRUE(strings.LoadTable("en", R"({"test.count": "{n} things"})", "test", log));
  ASSERT_TRUE(engine.LoadSceneList(std::filesystem::path(FENOMEN_ASSETS_DIR) / "scenes.json"));
  ASSERT_TRUE(engine.LoadSceneNow(1));

  ViewObject* shown = engine.CreateObject("Shown");
  Text* name = shown->Add<Text>();
  name->SetTextId("language.name");
  ViewObject* hidden = engine.CreateObject("Hidden");
  // An inactive object takes no part in the running scene, so its text shows whether the change
  // reaches hidden objects too, not just those a visit of the active ones would find.
  hidden->SetActive(false);
  Text* count = hidden->Add<Text>();
  count->SetTextId("test.count", {{"n", 3}});
  ViewObject* number = engine.CreateObject("Number");
  Text* plain = number->Add<Text>();
  plain->SetTextId("language.name");
  plain->SetText("42");  // a number from code drops the id

  EXPECT_EQ(name->text, "English");
  EXPECT_EQ(count->text, "3 things");
  ASSERT_TRUE(language::Select(engine, "de"));
  EXPECT_EQ(name->text, "Deutsch");
  EXPECT_EQ(count->text, "3 Sachen");
  EXPECT_EQ(plain->text, "42");
  // A scene's own text with an id: the level's settings panel names the language.
  ViewObject* current =
      engine.FindPath("/Canvas/Settings/SettingsPanel/Card/LanguageRow/Toggle/Label");
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Get<Text>()->text, "Deutsch");
  // The service itself, as the settings' language button calls it: shown
  // and kept all the same.
  ASSERT_TRUE(engine.Services().Languages().Select("ru"));
  EXPECT_EQ(current->Get<Text>()->text, "Русский");
  EXPECT_EQ(keys::Language.Get(game.Store()), "ru");
}

// The settings panel's language button, pressed as a player does: every text
// on the screen, the panel's and the level's, shows in the next language at
// once, and the next start keeps it.
TEST(LanguageChoiceTest, TheSettingsLanguageButtonChangesEveryTextOnScreenAndIsKept) {
  Locale locale("en_GB.UTF-8");
  test::RealGame game;
  Engine& engine = game.GetEngine();
  ASSERT_TRUE(engine.LoadSceneList(std::filesystem::path(FENOMEN_ASSETS_DIR) / "scenes.json"));
  ASSERT_TRUE(engine.LoadSceneNow(1));
  game.Driver().StepFrames(1);
  ASSERT_TRUE(game.Driver().Click("/Canvas/Settings/Gear").Clicked());
  game.Driver().StepFrames(1);
  // Takes a snapshot of the active objects whose text has an id. Texts set directly from code have
  // none and are left out, as a language change does not touch them. Objects with the same path
  // would share one entry, the last one visited.
  const auto shownTexts = [&engine] {
    std::map<std::string, std::string> shown;  // object path -> its text
    engine.VisitActive([&shown](ViewObject& o) {
      if (const Text* text = o.Get<Text>(); text && !text->textId.empty()) {
        shown[o.Path()] = text->text;
      }
      return true;
    });
    return shown;
  };
  const std::map<std::string, std::string> english = shownTexts();
  const std::string row = "/Canvas/Settings/SettingsPanel/Card/LanguageRow";
  // Also guards the english.at() call at the end, which would throw if the row's label were not in
  // the snapshot.
  ASSERT_TRUE(english.contains(row + "/Label")) << "the settings panel is open";

  ASSERT_TRUE(game.Driver().Click(row + "/Toggle").Clicked());
  EXPECT_EQ(Selected(game), "es");
  const Localisation& languages = engine.Services().Languages();
  int changed = 0;
  engine.VisitActive([&](ViewObject& o) {
    const Text* text = o.Get<Text>();
    if (!text || text->textId.empty()) return true;
    // Each text must equal what the service says now for its id and arguments, so one left in
    // English fails with its path.
    EXPECT_EQ(text->text, languages.Say(text->textId, text->args)) << o.Path();
    const auto before = english.find(o.Path());
    // Counts only texts that were on screen before and read differently now. A word spelled alike
    // in both languages does not count, which is why a minimum is asked for and not every text.
    if (before != english.end() && before->second != text->text) ++changed;
    return true;
  });
  // Without a minimum the loop above would also pass on a screen with hardly any texts.
  EXPECT_GT(changed, 10) << "the panel's and the level's texts";
  EXPECT_EQ(test::TextAt(game.Driver(), row + "/Toggle/Label"), "Español");
  EXPECT_NE(test::TextAt(game.Driver(), row + "/Label"), english.at(row + "/Label"));

  game.Relaunch();
  EXPECT_EQ(Selected(game), "es");
  EXPECT_EQ(keys::Language.Get(game.Store()), "es");
}

}  // namespace
}  // namespace fenomen
