/*
 * Loads the analytics settings from the shipped assets and from broken files written to temporary
 * folders. Load reports a problem by throwing an error that carries the file, the place and the
 * reason, while LoadOrLog logs it and returns tokens that fail the tracker's check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analytics/AnalyticsSettings.h"
#include "platform/core/Log.h"
#include "platform/services/AttributionTracker.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(AnalyticsSettingsTest, TheShippedTokensAreTwoDifferentValidTokens) {
  const AnalyticsSettings settings = AnalyticsSettings::Load(FENOMEN_ASSETS_DIR);
  EXPECT_TRUE(AttributionTracker::IsValidToken(settings.interstitialToken));
  EXPECT_TRUE(AttributionTracker::IsValidToken(settings.levelLeftToken));
  // One token pasted into both fields would pass the two checks above and fail only here.
  EXPECT_NE(settings.interstitialToken, settings.levelLeftToken);
}

TEST(AnalyticsSettingsTest, ABadFileNamesThePlaceAndTheReason) {
  struct Case {
    const char* text;  // null: no file
    const char* place;
    const char* reason;
  };
  // The rows go from no file at all, through broken JSON and a wrong top level, to single fields.
  // The last row has two good tokens, so the misspelt extra field alone must be enough to refuse
  // the file.
  const Case cases[] = {
      {nullptr, "(file)", "cannot read"},
      {"{\"interstitialToken\": \"q7m2xa\",\n \"levelLeftToken\": }", "line 2, column", "bad JSON"},
      {"[\"q7m2xa\", \"w4k9pz\"]", "top level", "expected {"},
      {R"({"interstitialToken": "q7m2xa"})", "levelLeftToken", "missing field"},
      {R"({"interstitialToken": "Q7M2XA", "levelLeftToken": "w4k9pz"})", "interstitialToken",
       "\"Q7M2XA\" is not a 6-character token"},
      {R"({"interstitialToken": "q7m2xa", "levelLeftToken": "w4k9p"})", "levelLeftToken",
       "not a 6-character token"},
      {R"({"interstitialToken": 123456, "levelLeftToken": "w4k9pz"})", "interstitialToken",
       "expected text, got int"},
      {R"({"interstitialToken": "q7m2xa", "levelLeftToken": "w4k9pz", "levelLeftTokn": "a"})",
       "levelLeftTokn", "unknown field"},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so that no file from an earlier row can be read in its place.
    test::TempDir assets;
    if (c.text != nullptr) {
      fs::create_directories(assets.Path() / "settings");
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // Load reads it.
      std::ofstream(assets.Path() / AnalyticsSettings::kFile) << c.text;
    }
    try {
      AnalyticsSettings::Load(assets.Path());
      // Reached only when nothing was thrown. It records the failure and lets the remaining rows
      // run.
      ADD_FAILURE() << "loaded: " << (c.text ? c.text : "(no file)");
    } catch (const SceneDataError& e) {
      EXPECT_EQ(e.File(), AnalyticsSettings::kFile);
      EXPECT_THAT(e.Place(), HasSubstr(c.place)) << e.what();
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason)) << e.what();
    }
  }
}

TEST(AnalyticsSettingsTest, ABadFileIsLoggedAndGivesTokensTheTrackerRefuses) {
  test::TempDir assets;
  fs::create_directories(assets.Path() / "settings");
  std::ofstream(assets.Path() / AnalyticsSettings::kFile) << R"({"interstitialToken": "x"})";
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  const AnalyticsSettings settings = AnalyticsSettings::LoadOrLog(assets.Path(), log);
  EXPECT_TRUE(
      log.Contains("[error] analytics settings: settings/analytics.json: interstitialToken"));
  EXPECT_FALSE(AttributionTracker::IsValidToken(settings.interstitialToken));
  // This token is absent from the file, and it too must come back as one the tracker refuses.
  EXPECT_FALSE(AttributionTracker::IsValidToken(settings.levelLeftToken));
}

}  // namespace
}  // namespace fenomen
