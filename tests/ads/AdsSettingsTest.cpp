/*
 * Checks how the mediation, publisher and partner link settings are read, from the strict parsers
 * up to a running game. FromJson throws a SceneDataError that names the place and the reason,
 * while Load logs a problem and carries on with usable settings. The mediation file in the data
 * folder is laid over the one in the assets, field by field. The last tests start a whole game on
 * odd or broken publisher files, to show that it still runs and keeps the SDK key out of what it
 * writes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ads/AdsGame.h"
#include "ads/PrivacyLinks.h"
#include "ads/ZavoSettings.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/services/MediationSettings.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, not an error, so callers that search for
// absent text must also check that the result is not empty.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts matching lines, not matches: a line holding the fragment twice adds one.
int LinesWith(const Log& log, const std::string& fragment) {
  int n = 0;
  for (const std::string& line : log.Lines())
    n += line.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

TEST(AdsSettingsTest, TheShippedFilesLoadWhole) {
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  const MediationSettings mediation = MediationSettings::Load(FENOMEN_ASSETS_DIR, "", log);
  EXPECT_GE(mediation.creatives.size(), 3u);
  const ZavoCoreContext zavo = ZavoSettings::Load(FENOMEN_ASSETS_DIR, "", log);
  EXPECT_FALSE(zavo.adMediation.rewardedAdUnitIdAndroid.empty());
  EXPECT_TRUE(zavo.adMediation.sdkKey.empty()) << "the key belongs in the data folder's file";
  const auto links = PrivacyLinks::Load(FENOMEN_ASSETS_DIR, log);
  ASSERT_EQ(links.size(), 18u);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  for (const PrivacyLink& link : links)
    EXPECT_EQ(link.url.rfind("https://", 0), 0u) << link.key;
  // Load reports trouble in the log instead of throwing, so a shipped file with a bad field would
  // show up here.
  EXPECT_EQ(LinesWith(log, "[error]") + LinesWith(log, "[warning]"), 0);
}

// Each row is one faulty document. The place is a dotted path with array indexes, as in
// remoteConfig.remoteValArray[0].varType, so that whoever edits the file can find the field. Field
// names are case-sensitive: "fillRate" is range-checked, "fillrate" is unknown.
TEST(AdsSettingsTest, ABadFileNamesThePlaceAndTheReason) {
  struct Case {
    const char* which;
    const char* text;
    const char* place;
    const char* reason;
  };
  const Case cases[] = {
      {"mediation", R"([1, 2])", "top level", "expected an object"},
      {"mediation", R"({"fillRate": 1.5})", "fillRate", "outside 0 to 1"},
      {"mediation", R"({"videoSeconds": "15"})", "videoSeconds", "expected number"},
      {"mediation", R"({"consentDialogState": "maybe"})", "consentDialogState", "none of"},
      {"mediation", R"({"faults": {"loadFailure": 1}})", "faults.loadFailure", "expected bool"},
      {"mediation", R"({"faults": {"crash": true}})", "faults.crash", "unknown field"},
      {"mediation", R"({"remoteVariables": {"x": [1]}})", "remoteVariables.x", "expected text"},
      {"mediation", R"({"creatives": []})", "creatives", "at least one"},
      {"mediation", R"({"fillrate": 1})", "fillrate", "unknown field"},
      {"zavo", R"({"adMediation": {"sdkKey": 12}})", "adMediation.sdkKey", "expected text"},
      {"zavo", R"({"debug": {"debugLogLevel": "Loud"}})", "debug.debugLogLevel", "none of"},
      {"zavo", R"({"remoteConfig": {"interstitialTimer": -1}})", "remoteConfig.interstitialTimer",
       "outside"},
      {"zavo", R"({"remoteConfig": {"remoteValArray": [{"name": "a", "varType": "Int"}]}})",
       "remoteConfig.remoteValArray[0].varType", "none of"},
      {"links", R"({"links": []})", "links", "18 ad partners"},
  };
  for (const Case& c : cases) {
    const nlohmann::json doc = nlohmann::json::parse(c.text);
    try {
      if (std::string(c.which) == "mediation") MediationSettings::FromJson(doc, "m.json");
      if (std::string(c.which) == "zavo") ZavoSettings::FromJson(doc, "z.json");
      if (std::string(c.which) == "links") PrivacyLinks::FromJson(doc, "l.json");
      // Reached only when the parser took the document without throwing.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SceneDataError& e) {
      EXPECT_THAT(e.Place(), HasSubstr(c.place)) << e.what();
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason)) << e.what();
    }
  }
  // The partners come in their fixed order, each with a web address.
  nlohmann::json links =
      nlohmann::json::parse(ReadAll(fs::path(FENOMEN_ASSETS_DIR) / PrivacyLinks::kFile));
  // Both entries remain valid in themselves, so only their order can cause the throw.
  std::swap(links["links"][0], links["links"][1]);
  EXPECT_THROW(PrivacyLinks::FromJson(links, "l.json"), SceneDataError);
  // Read afresh, because the swapped order would throw by itself and hide whether the address is
  // checked.
  links = nlohmann::json::parse(ReadAll(fs::path(FENOMEN_ASSETS_DIR) / PrivacyLinks::kFile));
  links["links"][3]["url"] = "javascript:alert(1)";
  EXPECT_THROW(PrivacyLinks::FromJson(links, "l.json"), SceneDataError);
}

TEST(AdsSettingsTest, TheDataFoldersFileOverridesSingleFieldsAndABrokenOneChangesNothing) {
  test::TempDir data;
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before Load reads it.
  std::ofstream(data.Path() / MediationSettings::kOverrideFile) << R"({"fillRate": 0})";
  MediationSettings settings = MediationSettings::Load(FENOMEN_ASSETS_DIR, data.Path(), log);
  EXPECT_EQ(settings.fillRate, 0);
  EXPECT_GE(settings.creatives.size(), 3u) << "the rest is the game's own";

  // The text breaks off after a complete fillRate of 0. The result is 1, which shows that a file
  // that fails to parse is dropped whole and not applied up to the break.
  std::ofstream(data.Path() / MediationSettings::kOverrideFile, std::ios::trunc)
      << R"({"fillRate": 0, )";
  settings = MediationSettings::Load(FENOMEN_ASSETS_DIR, data.Path(), log);
  EXPECT_EQ(settings.fillRate, 1) << "the game's own settings stand";
  EXPECT_EQ(LinesWith(log, "[error] ad mediation settings:"), 1);

  // With an empty folder in place of the assets, the defaults built into MediationSettings remain,
  // and the log gets a warning rather than an error.
  test::TempDir noAssets;
  settings = MediationSettings::Load(noAssets.Path(), "", log);
  EXPECT_EQ(settings.videoSeconds, MediationSettings{}.videoSeconds);
  EXPECT_EQ(LinesWith(log, "[warning] ad mediation settings: no settings/mediation.json"), 1);
}

TEST(AdsSettingsTest, TheGameStartsWhateverTheSettingsFilesHold) {
  // In turn: an unclosed object, an array, a number too large for a double, and a bare string.
  for (const char* text : {"{", "[]", "{\"startupSeconds\": 1e400}", "\"\""}) {
    test::AdsGame game(nlohmann::json::object(), text);  // a broken zavo.json
    EXPECT_NE(AdController::Instance.Get(), nullptr) << text;
    game.Driver().StepSeconds(4);
    EXPECT_EQ(game.GetEngine().ActiveSceneName(), "BurgerIntro") << text;
    EXPECT_TRUE(game.Driver().LogContains("publisher settings:")) << text;
  }
}

TEST(AdsSettingsTest, TheSdkKeyIsNeverWrittenToTheLogOrTheEventsFile) {
  const std::string key = "zz-secret-key-4711";
  // Uses TestGame directly because the AdsGame constructor has no way to turn on the log file. The
  // steps keep its order: write the file, relaunch, then start.
  test::TestGameOptions options = test::AdsGame::Options();
  options.logToFile = true;
  // The first file is valid and asks for the most talkative logging. The second has a stray string
  // right after the key, so a parse message that quoted the nearby text would give the key away.
  for (const std::string& zavo :
       {R"({"adMediation": {"sdkKey": ")" + key + R"("}, "debug": {"debugLogLevel": "Verbose"}})",
        R"({"adMediation": {"sdkKey": ")" + key + R"(" "oops"}})"}) {
    test::TestGame game(options);
    std::ofstream(game.DataDir() / "zavo.json") << zavo;
    game.Relaunch();
    ASSERT_TRUE(game.Driver().Start(0));
    game.Driver().StepSeconds(6);
    // The run is ended before its files are read, so lines written while quitting are searched
    // too.
    game.GetEngine().Quit();
    const std::string log = ReadAll(game.DataDir() / "fenomen.log");
    const std::string events = ReadAll(game.DataDir() / "analytics" / "events.jsonl");
    // A missing file reads as empty, and the searches below would then pass without proving a
    // thing.
    EXPECT_FALSE(log.empty());
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(log.find(key), std::string::npos) << log;
    EXPECT_EQ(events.find(key), std::string::npos);
    // Also catches a key that was cut short, which the search for the full text would miss.
    EXPECT_EQ(log.find("zz-secret"), std::string::npos);
  }
}

}  // namespace
}  // namespace fenomen
