/*
 * Feeds broken and out-of-range JSON to the parser, to the loaders built on it and to the number
 * converters. Parser faults must surface as SceneDataError carrying a file, a place and a reason;
 * where the engine or LoadOrLog catches them, a log line must name the file instead. The fixture
 * writes good and bad asset files side by side and builds an Engine over them, so a test can load
 * a good file first and then see that a later failure leaves that state alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "analytics/AnalyticsSettings.h"
#include "level/LevelContent.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Registry.h"
#include "platform/core/ScenePatch.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

TEST(JsonBoundaryTest, EveryFaultOfTheTextIsADataErrorWithItsLine) {
  const std::string deep = std::string(101, '[') + std::string(101, ']');
  const std::string deepEnough = std::string(100, '[') + std::string(100, ']');
  struct Case {
    const char* name;
    std::string text;
    const char* place;  // empty: the text parses
    const char* reason;
  };
  // The 500 brackets inside a text would break the limit five times over if the depth count looked
  // into texts, and the escaped quote must not end that text early.
  const Case cases[] = {
      {"number too large for a double", R"({"size": [1e400, 10]})", "line 1", "number overflow"},
      {"overflow on a later line", "{\n  \"a\": 1,\n  \"b\": -1e999\n}", "line 3",
       "number overflow"},
      {"nesting past the limit", deep, "line 1, column 101", "nested deeper than 100 levels"},
      {"nesting at the limit", deepEnough, "", ""},
      {"brackets inside texts do not nest", "[\"" + std::string(500, '[') + "\\\"{\"]", "", ""},
      {"bad syntax", "{\n  \"a\": tru\n}", "line 2", "bad JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.place == '\0') {
      EXPECT_NO_THROW(ParseJsonText(c.text, "data.json"));
      continue;
    }
    try {
      ParseJsonText(c.text, "data.json");
      // Reached when nothing was thrown. It records the failure without leaving the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "parsed";
    } catch (const SceneDataError& e) {
      EXPECT_EQ(e.File(), "data.json");
      EXPECT_THAT(e.Place(), HasSubstr(c.place));
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason));
    }
  }
}

// Each loader meets a number no double holds in its own file: a clear error
// naming that file, and the game goes on.
class LoaderBoundaryTest : public ::testing::Test {
 protected:
  LoaderBoundaryTest() {
    RegisterCoreTypes(registry_);
    Write("scenes.json", R"({"scenes": [{"name": "Good", "file": "scenes/good.json"},
                                        {"name": "Big", "file": "scenes/big.json"}]})");
    Write("scenes/good.json", R"({"objects": [{"name": "Kept"}]})");
    Write("scenes/big.json", R"({"objects": [{"name": "A", "size": [1e400, 10]}]})");
    Write("templates/Big.json", R"({"name": "Big", "pos": [0, 1e400]})");
    Write("content/levels.json", R"({"levels": [{"level": 1e400}]})");
    Write("settings/analytics.json", R"({"interstitialToken": 1e400})");
    engine_ =
        std::make_unique<Engine>(registry_, EngineConfig{assets_.Path(), data_.Path(), 1, false});
    engine_->GetLog().SetEchoLevel(LogLevel::Error);
  }

  // The temporary stream closes at the end of its statement, so the file is complete before
  // anything reads it. Writing the same name again replaces the contents, which is how the scene
  // test swaps scenes.json.
  void Write(const std::string& file, const std::string& text) {
    const fs::path path = assets_.Path() / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  bool Logged(const std::string& file) const {
    for (const auto& line : engine_->GetLog().Lines()) {
      if (line.find(file) != std::string::npos && line.find("number overflow") != std::string::npos)
        return true;
    }
    return false;
  }

  // Members are destroyed in reverse order, so the engine goes first, while its registry and both
  // folders still exist.
  test::TempDir assets_;
  test::TempDir data_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(LoaderBoundaryTest, ScenesAndTemplatesAreLoggedAndTheGameStaysWhereItWas) {
  ASSERT_TRUE(engine_->LoadSceneList(assets_.Path() / "scenes.json"));
  ASSERT_TRUE(engine_->LoadSceneNow(0));
  EXPECT_FALSE(engine_->LoadSceneNow(1));
  EXPECT_TRUE(Logged("scenes/big.json"));
  EXPECT_EQ(engine_->ActiveSceneName(), "Good");
  EXPECT_NE(engine_->FindPath("/Kept"), nullptr);

  EXPECT_EQ(engine_->Instantiate("Big", nullptr), nullptr);
  EXPECT_TRUE(Logged("templates/Big.json"));

  // The new list has one entry, so a count of 2 afterwards can't come from a half-read
  // replacement.
  Write("scenes.json", R"({"scenes": [{"name": "Good", "file": "scenes/good.json",
                                       "params": {"n": 1e400}}]})");
  EXPECT_FALSE(engine_->LoadSceneList(assets_.Path() / "scenes.json"));
  EXPECT_TRUE(Logged("scenes.json"));
  EXPECT_EQ(engine_->SceneCount(), 2);  // the list read before stays
}

TEST_F(LoaderBoundaryTest, ContentAndSettingsFilesThrowDataErrors) {
  const std::vector<std::pair<std::string, std::function<void()>>> loads = {
      {"content/levels.json", [&] { LevelContent::Load(assets_.Path()); }},
      {"settings/analytics.json", [&] { AnalyticsSettings::Load(assets_.Path()); }},
  };
  for (const auto& [file, load] : loads) {
    SCOPED_TRACE(file);
    try {
      load();
      ADD_FAILURE() << "loaded";
    } catch (const SceneDataError& e) {
      EXPECT_EQ(e.File(), file);
      EXPECT_THAT(e.Reason(), HasSubstr("number overflow"));
    }
  }
  // LoadOrLog meets the same fault but returns settings with an empty token and logs it instead of
  // throwing.
  const AnalyticsSettings settings =
      AnalyticsSettings::LoadOrLog(assets_.Path(), engine_->GetLog());
  EXPECT_TRUE(settings.interstitialToken.empty());
  EXPECT_TRUE(Logged("settings/analytics.json"));
}

TEST(JsonNumbersTest, OnlyValuesThe32BitTypesHoldAreTaken) {
  struct Case {
    const char* json;
    bool isFloat;
    bool isInt;
  };
  // The integer cases sit one step either side of the 32-bit range: 2147483647 is taken and
  // 2147483648 refused as an int, though both are fine as floats. 3.5e38 lies just above the
  // largest float, so both conversions refuse it.
  const Case cases[] = {
      {"0", true, true},
      {"-2147483648", true, true},
      {"2147483647", true, true},
      {"2147483648", true, false},
      {"-2147483649", true, false},
      {"18446744073709551615", true, false},  // must not wrap to -1
      {"1.5", true, false},
      {"3.4028234e38", true, false},
      {"3.5e38", false, false},
      {"-1e300", false, false},
      {"1e-50", true, false},  // underflows to 0: still a float
      {"\"7\"", false, false},
      {"true", false, false},
      {"null", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const nlohmann::json v = nlohmann::json::parse(c.json);
    float f = -1;
    std::int32_t i = -1;
    EXPECT_EQ(JsonToFloat(v, f), c.isFloat);
    EXPECT_EQ(JsonToInt32(v, i), c.isInt);
    if (c.isInt) {
      // Comparing with the 64-bit reading would expose a value cut down to 32 bits.
      EXPECT_EQ(i, v.get<std::int64_t>());
    }
  }
}

}  // namespace
}  // namespace fenomen
