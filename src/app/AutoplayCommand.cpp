#include "app/AutoplayCommand.h"

#include <fmt/format.h>
#include <ostream>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/ScratchDir.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"

namespace fenomen {

int RunAutoplay(const AppOptions& options, AutoplayOptions autoplay, std::ostream& out,
                std::ostream& err) {
  ScratchDir scratch;
  HeadlessOptions headless;
  headless.assetsDir = options.AssetsDir();
  if (options.dataDir.empty()) {
    if (!scratch.Create("fenomen-autoplay")) {
      err << "autoplay: cannot make a temporary data folder\n";
      return 1;
    }
    headless.dataDir = scratch.Path();
  } else {
    headless.dataDir = options.DataDir();
  }
  headless.seed = options.Seed();
  // Coarse frames keep the run fast; the game's fixed steps stay 0.02 s.
  headless.frameSeconds = 0.1;
  autoplay.seed = headless.seed;

  Registry registry;
  RegisterGameTypes(registry);
  HeadlessDriver driver(registry, headless);
  driver.GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
  SetUpGame(driver.GetEngine(), false);
  if (!driver.Start(0)) {
    err << "autoplay: the first scene could not be loaded\n";
    for (const auto& line : driver.LogLines())
      err << line << "\n";
    return 1;
  }
  AutoPlayer player(driver, autoplay);
  const AutoplaySummary s = player.Run();
  driver.GetEngine().Quit();

  out << "levels_answered: " << s.levelsAnswered << "\n";
  out << "right_answers: " << s.rightAnswers << "\n";
  out << "scene: " << s.scene << "\n";
  out << "scene_name: " << s.sceneName << "\n";
  out << "level_number: " << s.levelNumber << "\n";
  out << "followers: " << fmt::format("{}", s.followers) << "\n";
  out << "gold: " << s.gold << "\n";
  out << "events: " << s.events << "\n";
  out << "game_seconds: " << fmt::format("{:.2f}", s.gameSeconds) << "\n";
  out << "wall_ms: " << fmt::format("{:.0f}", s.wallMs) << "\n";
  if (s.stuck) {
    err << "autoplay: stuck: " << s.stuckReason << "\n";
    return 1;
  }
  return 0;
}

}  // namespace fenomen
