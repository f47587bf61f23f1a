#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/sdl/EmojiSprites.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextRaster.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;

// Texts are measured as the window draws them at 540 x 960.
constexpr float kScale = 0.5f;
// The development panel and the ad service's debugger (opened from it) are
// for developers and stay English.
constexpr std::array<std::string_view, 2> kDeveloperOnly = {"/CustomUI", "/AdScreens/Debugger"};
// How many faults of a kind a failure lists.
constexpr std::size_t kListed = 40;

// A text that needs no translation: no letters (numbers, "+50", "✕", "×2"), a
// handle ("@pello"), a placeholder filled by the data ("{rank}").
bool NeedsNoId(const std::string& text) {
  static const std::regex handle(R"(^@\S+$)");
  static const std::regex placeholder(R"(^\{[a-z]+\}$)");
  static const std::regex counted(R"([0-9][0-9.,]*[KMB]\b)");  // "+10K", "12.4K"
  if (std::regex_match(text, handle) || std::regex_match(text, placeholder)) return true;
  static const std::regex times("×");  // a multiplier's sign, not a letter
  const std::string letters = std::regex_replace(std::regex_replace(text, counted, "0"), times, "");
  // ASCII letters, or any byte of a multi-byte letter outside the emoji and
  // symbol blocks (UTF-8 lead bytes C3-D4 start Latin, Turkish, Cyrillic).
  return std::none_of(letters.begin(), letters.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0xC3 && b <= 0xD4);
  });
}

bool StartsWith(const std::string& path, std::string_view prefix) {
  return path.compare(0, prefix.size(), prefix) == 0;
}

bool DeveloperOnly(const std::string& path) {
  return std::any_of(kDeveloperOnly.begin(), kDeveloperOnly.end(),
                     [&path](std::string_view prefix) { return StartsWith(path, prefix); });
}

std::string Listed(const std::set<std::string>& faults) {
  std::string out;
  std::size_t n = 0;
  for (const std::string& f : faults) {
    if (n++ == kListed) {
      out += fmt::format("  ... and {} more\n", faults.size() - kListed);
      break;
    }
    out += "  " + f + "\n";
  }
  return out;
}

// Every scene of the list and every template, built once, then each text
// looked up and laid out in every language with the real rasteriser.
class TextsInEveryLanguage {
 public:
  static TextsInEveryLanguage& Get() {
    static TextsInEveryLanguage check;
    return check;
  }

  std::set<std::string> literals;  // English left in data, without an id
  std::set<std::string> notInEnglish;
  const StringTables* strings = nullptr;
  std::size_t measured = 0;                              // distinct texts laid out
  std::map<std::string, std::set<std::string>> tooWide;  // by language
  std::vector<std::string> languages;

 private:
  TextsInEveryLanguage()
      : session_(0), fonts_(log_), emoji_(fonts_, log_), raster_(fonts_, emoji_) {
    log_.SetEchoLevel(LogLevel::Error);
    test::TestGameOptions options = test::RealGame::Options();
    options.echo = LogLevel::Error;
    game_ = std::make_unique<test::TestGame>(options);
    Engine& engine = game_->GetEngine();
    Localisation& words = engine.Services().Languages();
    languages = words.AvailableLanguages();
    strings = &words.Strings();
    EXPECT_TRUE(engine.LoadSceneList(fs::path(FENOMEN_ASSETS_DIR) / "scenes.json"));
    for (int index = 0; index < engine.SceneCount(); ++index) {
      if (!engine.LoadSceneNow(index)) {
        ADD_FAILURE() << "scene " << index << " does not load";
        continue;
      }
      CheckTree(engine, engine.ActiveSceneName());
    }
    // Panels and cards that code makes (the fail animations, the notice,
    // the rating dialog, the post card ...), each on its own.
    engine.LoadSceneNow(1);
    for (const auto& file : fs::directory_iterator(fs::path(FENOMEN_ASSETS_DIR) / "templates")) {
      const std::string name = file.path().stem().string();
      // A part that only builds inside a bigger template (its references
      // reach above it) is checked there.
      ViewObject* copy = engine.Instantiate(name, nullptr);
      if (copy == nullptr) continue;
      CheckTree(engine, "template " + name, copy);
      engine.DestroyImmediate(*copy);
    }
    engine.SelectLanguage("en");
  }

  void CheckTree(Engine& engine, const std::string& where, ViewObject* only = nullptr) {
    const StringTables& strings = engine.Services().Languages().Strings();
    // English first: literals and ids English lacks are the same in every language.
    engine.SelectLanguage("en");
    std::vector<Text*> texts;
    const auto collect = [&](ViewObject& object) {
      const std::string path = object.Path();
      for (const auto& component : object.Components()) {
        auto* text = dynamic_cast<Text*>(component.get());
        if (text == nullptr || DeveloperOnly(path)) continue;
        if (text->textId.empty()) {
          // Each object once, in the first scene it is met in.
          if (!NeedsNoId(text->text) && literalPaths_.insert(path + "\n" + text->text).second) {
            literals.insert(fmt::format("{}: \"{}\" (in {})", path, text->text, where));
          }
          continue;
        }
        if (!strings.Has("en", text->textId)) {
          notInEnglish.insert(fmt::format("{} {}: {}", where, path, text->textId));
        }
        texts.push_back(text);
      }
      return true;
    };
    if (only != nullptr) {
      VisitTree(*only, collect);
    } else {
      engine.Visit(collect);
    }
    for (const std::string& language : languages) {
      engine.SelectLanguage(language);
      for (Text* text : texts) {
        if (!strings.Has(language, text->textId)) continue;  // listed by MissingIn
        if (Fits(*text)) continue;
        const std::string path = text->GetObject().Path();
        if (!widePaths_.insert(language + path + text->textId).second) continue;
        tooWide[language].insert(
            fmt::format("{} ({}): \"{}\" (in {})", path, text->textId, text->text, where));
      }
    }
  }

  static void VisitTree(ViewObject& object, const std::function<bool(ViewObject&)>& visit) {
    visit(object);
    for (int i = 0; i < object.ChildCount(); ++i)
      VisitTree(*object.Child(i), visit);
  }

  // Laid out as the renderer lays it out: fitted to its box, it is not cut.
  bool Fits(const Text& text) {
    const ViewObject& object = text.GetObject();
    TextStyle style;
    style.face = text.font == "bold" ? FontFace::Bold : FontFace::Regular;
    style.pixels = static_cast<int>(std::lround(text.fontSize * kScale));
    style.wrapWidth = text.wrap ? std::max(1, static_cast<int>(object.size.x * kScale)) : 0;
    style.fitWidth = static_cast<int>(object.size.x * kScale);
    style.fitHeight = static_cast<int>(object.size.y * kScale);
    if (text.text.empty() || style.pixels < 1) return true;
    const auto key = std::make_tuple(text.text, static_cast<int>(style.face), style.pixels,
                                     style.wrapWidth, style.fitHeight);
    if (const auto known = fits_.find(key); known != fits_.end()) return known->second;
    const TextRaster::Fitted fitted = raster_.Fit(text.text, style);
    if (fitted.lines.empty()) {
      ADD_FAILURE() << "\"" << text.text << "\" was not laid out (are the fonts there?)";
      return true;
    }
    std::string shown;
    for (const std::string& line : fitted.lines)
      shown += line;
    const auto ellipses = [](const std::string& s) {
      std::size_t n = 0;
      for (std::size_t at = s.find("…"); at != std::string::npos; at = s.find("…", at + 1))
        ++n;
      return n;
    };
    const bool fits = ellipses(shown) <= ellipses(text.text);
    fits_[key] = fits;
    ++measured;
    return fits;
  }

  Log log_;
  SdlSession session_;
  FontSet fonts_;
  EmojiSprites emoji_;
  TextRaster raster_;
  std::unique_ptr<test::TestGame> game_;
  std::map<std::tuple<std::string, int, int, int, int>, bool> fits_;
  std::set<std::string> literalPaths_;
  std::set<std::string> widePaths_;
};

TEST(TextsInEveryLanguageTest, EveryTextInTheDataGoesThroughTheStringTables) {
  const TextsInEveryLanguage& check = TextsInEveryLanguage::Get();
  EXPECT_GT(check.measured, 500u) << "the check lays out the texts of every scene";
  EXPECT_TRUE(check.literals.empty())
      << check.literals.size() << " texts in the data have no text id (give each a \"textId\" "
      << "and its English in assets/strings/en.json):\n"
      << Listed(check.literals);
  EXPECT_TRUE(check.notInEnglish.empty())
      << check.notInEnglish.size() << " text ids have no English:\n"
      << Listed(check.notInEnglish);
}

// Ids the code passes (SetTextId, SetTextIdOf, Say, the tables of ids in
// code) are in English too: a scan of the sources, since most code paths
// run only deep in play.
TEST(TextsInEveryLanguageTest, EveryTextIdInTheCodeHasEnglish) {
  test::RealGame game;
  const StringTables& strings = game.GetEngine().Services().Languages().Strings();
  std::set<std::string> prefixes;
  for (const std::string& id : strings.EnglishIds())
    prefixes.insert(id.substr(0, id.find('.')));
  const fs::path sources = fs::path(FENOMEN_FIXTURES_DIR) / ".." / ".." / "src";
  const std::regex literal(R"re("([a-z][a-z0-9_]*(\.[a-z0-9_]+)+)")re");
  std::set<std::string> missing;
  std::size_t seen = 0;
  for (const auto& file : fs::recursive_directory_iterator(sources)) {
    // The content tables' English is added under these prefixes there.
    if (file.path().extension() != ".cpp" || file.path().filename() == "ContentStrings.cpp") {
      continue;
    }
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
         it != std::sregex_iterator(); ++it) {
      const std::string id = (*it)[1];
      if (!prefixes.contains(id.substr(0, id.find('.')))) continue;
      if (id.ends_with(".json") || id.ends_with(".db") || id.ends_with(".png")) continue;
      ++seen;
      if (!strings.Has("en", id)) {
        missing.insert(fmt::format("{}: {}", file.path().filename().string(), id));
      }
    }
  }
  EXPECT_GT(seen, 20u) << "the scan found the code's text ids";
  EXPECT_TRUE(missing.empty()) << missing.size() << " ids in the code have no English:\n"
                               << Listed(missing);
}

class TextsInOneLanguageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TextsInOneLanguageTest, EveryTextIsTranslatedAndFitsItsBox) {
  TextsInEveryLanguage& check = TextsInEveryLanguage::Get();
  const std::string& language = GetParam();
  ASSERT_NE(std::find(check.languages.begin(), check.languages.end(), language),
            check.languages.end())
      << language << " is not listed in assets/languages.json";
  // Every English text, on screen or said by code, has its translation.
  const std::vector<std::string> missing = check.strings->MissingIn(language);
  const std::set<std::string> untranslated(missing.begin(), missing.end());
  EXPECT_TRUE(untranslated.empty())
      << untranslated.size() << " texts have no " << language << " translation in "
      << "assets/strings/" << language << ".json:\n"
      << Listed(untranslated);
  const std::set<std::string>& tooWide = check.tooWide[language];
  EXPECT_TRUE(tooWide.empty()) << tooWide.size() << " texts in " << language
                               << " are cut even at their smallest size:\n"
                               << Listed(tooWide);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsInOneLanguageTest,
                         ::testing::Values("en", "es", "pt", "fr", "de", "it", "tr", "ru"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace fenomen
