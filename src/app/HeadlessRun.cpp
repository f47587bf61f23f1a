/*
 * Plays five seconds of the game without a window, on the folder DataDir() gives, and prints the
 * state it reached. The clock is set before the game is set up, and an optional recording starts
 * before scene 0 loads. A failed recording start, a failed scene load or unsaved data gives exit
 * code 1.
 */
#include "app/HeadlessRun.h"

#include <ostream>

#include "app/AppOptions.h"
#include "app/RealTimeStart.h"
#include "app/RecordingFile.h"
#include "app/UnsavedReport.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

int RunHeadlessGame(const AppOptions& options, std::ostream& out, std::ostream& err) {
  Registry registry;
  RegisterGameTypes(registry);
  HeadlessOptions headless;
  headless.assetsDir = options.AssetsDir();
  headless.dataDir = options.DataDir();
  headless.seed = options.Seed();
  HeadlessDriver driver(registry, headless);
  // This plays on the player's own save.
  StartClockAtRealTime(driver);
  SetUpGame(driver.GetEngine(), options.dev);
  RecordingFile recording(driver.GetEngine(), "headless", options.dev);
  std::string error;
  if (!options.record.empty() && !recording.Start(options.record, headless.assetsDir, error)) {
    err << "fenomen: cannot record: " << error << "\n";
    return 1;
  }
  out << "fenomen: running the game headless from scene 0\n";
  if (!driver.Start(0)) {
    err << "fenomen: the first scene could not be loaded (see the log above)\n";
    return 1;
  }
  constexpr double kSeconds = 5.0;
  // Game time, not waiting time: the driver steps the frames itself.
  driver.StepSeconds(kSeconds);
  Engine& engine = driver.GetEngine();
  out << "scene: " << engine.ActiveSceneIndex() << " " << engine.ActiveSceneName() << "\n";
  out << "game_seconds: " << engine.GetTime().time << "\n";
  out << "data_dir: " << headless.dataDir.string() << "\n";
  out << "language: " << engine.Services().Languages().SelectedLanguage() << "\n";
  // The state is printed above, while the game still runs; the recording is closed only after the
  // engine has quit.
  engine.Quit();
  recording.Finish(true);
  // Checked after Quit, so that what is stored while quitting counts as well.
  return ReportUnsaved(engine.Store(), err) ? 1 : 0;
}

}  // namespace fenomen
