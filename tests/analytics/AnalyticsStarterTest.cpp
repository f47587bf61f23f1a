/*
 * Starts the real game at its splash scene and checks which start events are sent on a first
 * launch, on a later one, after a save wipe, with an older save and when the events file cannot be
 * written. What has been reported is remembered by flags in the store, so it depends on the data
 * folder, while starting the analytics service happens once per run. Recording has to be switched
 * on before the game starts, or the first events are missed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/RealGame.h"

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
  // Starts the game afresh on the same data folder, as a player would.
  void Launch(const fs::path& dataDir) { game_.RelaunchAt(dataDir); }
  // Keeps the data folder but starts a new run, so a test takes the new sink after each launch.
  // The start is checked with EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  RecordingAnalyticsSink& LaunchRecorded() {
    game_.Relaunch();
    RecordingAnalyticsSink& sink = Driver().RecordAnalytics();
    EXPECT_TRUE(Driver().Start(0));
    Driver().StepFrames(1);
    return sink;
  }
  Engine& GetEngine() { return game_.GetEngine(); }
  HeadlessDriver& Driver() { return game_.Driver(); }
  const fs::path& DataDir() const { return game_.DataDir(); }

  test::RealGame game_;
};

TEST_F(AnalyticsStarterTest, TheFirstStartIsReportedOncePerInstallation) {
  {
    RecordingAnalyticsSink& sink = LaunchRecorded();
    EXPECT_THAT(sink.Lines(), ElementsAre("ProductAnalytics.Initialize", kLevel1Started));
    EXPECT_EQ(Driver().Store().GetInt("FirstLaunchSent"), 1);
    EXPECT_TRUE(GetEngine().Services().GetProductAnalytics().Initialized());

    // The splash again in the same run (the story's delayed return).
    sink.Clear();
    GetEngine().LoadScene(0);
    Driver().StepFrames(2);
    EXPECT_THAT(sink.Lines(), IsEmpty()) << "started already, reported already";
  }
  {
    RecordingAnalyticsSink& sink = LaunchRecorded();
    EXPECT_THAT(sink.Lines(), ElementsAre("ProductAnalytics.Initialize"))
        << "a later launch starts the service and reports nothing";

    // The development panel's save wipe goes back to the splash: a first
    // start again.
    sink.Clear();
    ASSERT_TRUE(GetEngine().CallOperation(*Driver().Find("/CustomUI"), "CustomUI.ResetGame"));
    Driver().StepFrames(2);
    // Only the start event comes back: the wipe removed the flag, but the service was already
    // initialized in this run and is not initialized again.
    EXPECT_THAT(sink.Lines(), ElementsAre(kLevel1Started));
    EXPECT_EQ(Driver().Store().GetInt("FirstLaunchSent"), 1);
  }
}

// Easily confused with kLevel1Started: there "Level1Started" is partOne and stands for the launch,
// here it is partTwo under World01 and stands for the level.
constexpr const char* kWorldLevel1Started =
    R"(ProductAnalytics.Progression {"status":"Start","partOne":"World01","partTwo":"Level1Started"})";

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(AnalyticsStarterTest, TheFirstLaunchAndLevel1sStartAreEachReportedOnce) {
  struct Case {
    const char* name;
    bool oldSave;  // written before the launch had a flag of its own
  };
  for (const Case c : {Case{"fresh installation", false}, Case{"save from before", true}}) {
    // A folder of its own makes each case a separate installation with its own flags.
    Launch(DataDir() / c.name);
    RecordingAnalyticsSink& sink = Driver().RecordAnalytics();
    // Written after the launch but before the start, so the game finds the flag as if an earlier
    // run had left it.
    if (c.oldSave) Driver().Store().SetInt("Level1Started", 1);
    ASSERT_TRUE(Driver().Start(0)) << c.name;
    Driver().StepFrames(1);
    for (int play = 0; play < 2; ++play) {
      GetEngine().LoadScene(1);
      Driver().StepFrames(3);
      ASSERT_EQ(GetEngine().ActiveSceneIndex(), 1) << c.name;
    }
    EXPECT_EQ(Count(sink.Lines(), kLevel1Started), c.oldSave ? 0 : 1)
        << c.name << ": the launch is reported once per installation";
    // One report in both cases: the flag already in the old save must not suppress it, and the
    // second play must not repeat it.
    EXPECT_EQ(Count(sink.Lines(), kWorldLevel1Started), 1) << c.name;
    EXPECT_EQ(Driver().Store().GetInt("FirstLaunchSent"), 1) << c.name;
    EXPECT_EQ(Driver().Store().GetInt("Level1Started"), 1) << c.name;
  }
}

TEST_F(AnalyticsStarterTest, ABrokenEventsFileLeavesTheGameRunning) {
  struct Case {
    const char* name;
    fs::path dataDir;
  };
  // The events folder's place is taken by a file; the events file's by a
  // folder.
  std::ofstream(DataDir() / "analytics") << "in the way";
  // This folder tree lies inside the first case's data folder but has an analytics folder of its
  // own, so each case meets only its own obstacle.
  fs::create_directories(DataDir() / "second" / "analytics" / "events.jsonl");
  const Case cases[] = {{"analytics is a file", DataDir()},
                        {"events.jsonl is a folder", DataDir() / "second"}};
  for (const Case& c : cases) {
    Launch(c.dataDir);
    ASSERT_TRUE(Driver().Start(0)) << c.name;
    Driver().StepSeconds(4);
    EXPECT_EQ(GetEngine().ActiveSceneName(), "BurgerIntro") << c.name << ": the splash moved on";
    // The events still count as sent though they could not be written: the initialization and the
    // first start make 2.
    EXPECT_EQ(GetEngine().Services().AnalyticsEventsSent(), 2) << c.name;
    EXPECT_EQ(Driver().Store().GetInt("FirstLaunchSent"), 1) << c.name;
    int warnings = 0;
    for (const std::string& line : Driver().LogLines()) {
      // rfind with position 0 matches only at the start of the line.
      if (line.rfind("[warning] analytics:", 0) == 0) ++warnings;
    }
    // Two events were sent but only one warning is allowed, so the log is not filled with one per
    // event.
    EXPECT_EQ(warnings, 1) << c.name;
  }
}

}  // namespace
}  // namespace fenomen
