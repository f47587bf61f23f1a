#include "app/HeadlessRun.h"

#include <cstdint>
#include <ctime>
#include <ostream>

#include "app/AppOptions.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/FixedClock.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/core/SystemClock.h"

namespace fenomen {

namespace {

// Local time minus UTC at `unix`, in seconds.
std::int64_t LocalUtcOffset(std::int64_t unix) {
  const auto t = static_cast<std::time_t>(unix);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace

int RunHeadlessGame(const AppOptions& options, std::ostream& out, std::ostream& err) {
  Registry registry;
  RegisterGameTypes(registry);
  HeadlessOptions headless;
  headless.assetsDir = options.AssetsDir();
  headless.dataDir = options.DataDir();
  headless.seed = options.Seed();
  HeadlessDriver driver(registry, headless);
  // This plays on the player's own save: its clock starts at the real time,
  // so what it schedules (a reminder a day ahead) is dated truly.
  const std::int64_t now = SystemClock().UnixSeconds();
  driver.Clock().SetUtcOffset(LocalUtcOffset(now));
  driver.Clock().SetUnixSeconds(now);
  SetUpGame(driver.GetEngine(), options.dev);
  out << "fenomen: running the game headless from scene 0\n";
  if (!driver.Start(0)) {
    err << "fenomen: the first scene could not be loaded (see the log above)\n";
    return 1;
  }
  constexpr double kSeconds = 5.0;
  driver.StepSeconds(kSeconds);
  Engine& engine = driver.GetEngine();
  out << "scene: " << engine.ActiveSceneIndex() << " " << engine.ActiveSceneName() << "\n";
  out << "game_seconds: " << engine.GetTime().time << "\n";
  out << "data_dir: " << headless.dataDir.string() << "\n";
  engine.Quit();
  return 0;
}

}  // namespace fenomen
