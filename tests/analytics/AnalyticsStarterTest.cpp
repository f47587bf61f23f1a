#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kLevel1Started =
    R"(ProductAnalytics.Progression {"status":"Start","partOne":"Level1Started","partTwo":"Level1"})";

// The real game from its splash scene, over a data folder that survives
// relaunches.
class AnalyticsStarterTest : public ::testing::Test {
 protected:
  AnalyticsStarterTest() { RegisterGameTypes(registry_); }

  // Starts the game afresh on the same data folder, as a player would.
  void Launch(const fs::path& dataDir) {
    driver_.reset();
    HeadlessOptions options;
    options.assetsDir = FENOMEN_ASSETS_DIR;
    options.dataDir = dataDir;
    options.frameSeconds = 0.1;
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    driver_->GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
    SetUpGame(driver_->GetEngine(), false);
  }
  RecordingAnalyticsSink& LaunchRecorded() {
    Launch(dir_.Path());
    RecordingAnalyticsSink& sink = driver_->RecordAnalytics();
    EXPECT_TRUE(driver_->Start(0));
    driver_->StepFrames(1);
    return sink;
  }
  Engine& GetEngine() { return driver_->GetEngine(); }

  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(AnalyticsStarterTest, TheFirstStartIsReportedOncePerInstallation) {
  {
    RecordingAnalyticsSink& sink = LaunchRecorded();
    EXPECT_THAT(sink.Lines(), ElementsAre("ProductAnalytics.Initialize", kLevel1Started));
    EXPECT_EQ(driver_->Store().GetInt("Level1Started"), 1);
    EXPECT_TRUE(GetEngine().Services().GetProductAnalytics().Initialized());

    // The splash again in the same run (the story's delayed return).
    sink.Clear();
    GetEngine().LoadScene(0);
    driver_->StepFrames(2);
    EXPECT_THAT(sink.Lines(), IsEmpty()) << "started already, reported already";
  }
  {
    RecordingAnalyticsSink& sink = LaunchRecorded();
    EXPECT_THAT(sink.Lines(), ElementsAre("ProductAnalytics.Initialize"))
        << "a later launch starts the service and reports nothing";

    // The development panel's save wipe goes back to the splash: a first
    // start again.
    sink.Clear();
    ASSERT_TRUE(GetEngine().CallOperation(*driver_->Find("/CustomUI"), "CustomUI.ResetGame"));
    driver_->StepFrames(2);
    EXPECT_THAT(sink.Lines(), ElementsAre(kLevel1Started));
    EXPECT_EQ(driver_->Store().GetInt("Level1Started"), 1);
  }
}

TEST_F(AnalyticsStarterTest, ABrokenEventsFileLeavesTheGameRunning) {
  struct Case {
    const char* name;
    fs::path dataDir;
  };
  // The events folder's place is taken by a file; the events file's by a
  // folder.
  std::ofstream(dir_.Path() / "analytics") << "in the way";
  fs::create_directories(dir_.Path() / "second" / "analytics" / "events.jsonl");
  const Case cases[] = {{"analytics is a file", dir_.Path()},
                        {"events.jsonl is a folder", dir_.Path() / "second"}};
  for (const Case& c : cases) {
    Launch(c.dataDir);
    ASSERT_TRUE(driver_->Start(0)) << c.name;
    driver_->StepSeconds(4);
    EXPECT_EQ(GetEngine().ActiveSceneName(), "BurgerIntro") << c.name << ": the splash moved on";
    EXPECT_EQ(GetEngine().Services().AnalyticsEventsSent(), 2) << c.name;
    EXPECT_EQ(driver_->Store().GetInt("Level1Started"), 1) << c.name;
    int warnings = 0;
    for (const std::string& line : driver_->LogLines()) {
      if (line.rfind("[warning] analytics:", 0) == 0) ++warnings;
    }
    EXPECT_EQ(warnings, 1) << c.name;
  }
}

}  // namespace
}  // namespace fenomen
