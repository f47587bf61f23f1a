/*
 * Runs the game headless with an automatic player and prints how far it got. RunAutoplay picks a
 * save folder, sets up the driver and the game, starts a recording if asked, loads scene 0 and
 * lets AutoPlayer run to its summary. TakePicture can then play on a little and save one frame as
 * a PNG. The exit code is 0 only when the player did not get stuck, a requested picture was
 * written and nothing was left unsaved.
 */
#include "app/AutoplayCommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/RealTimeStart.h"
#include "app/RecordingFile.h"
#include "app/ScratchDir.h"
#include "app/UnsavedReport.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"

namespace fenomen {

namespace {

bool TakePicture(HeadlessDriver& driver, const std::filesystem::path& assetsDir,
                 const AutoplayShot& shot, std::ostream& err) {
  // Offscreen unless the caller chose otherwise.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The last argument, 0, keeps a value already set in the environment. Both variables must be in
  // place before Screenshot is built, as SDL reads them when it sets up video.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  Engine& engine = driver.GetEngine();
  Screenshot picture(1080, 1920, assetsDir, engine.GetLog());
  if (!picture.Ok()) {
    err << "autoplay: cannot draw offscreen: " << picture.Error() << "\n";
    return false;
  }
  engine.SetScreenSize({1080, 1920});
  // A negative `after` counts as 0, so -1.5 adds no waiting time before the picture.
  driver.StepSeconds(std::max(0.0, shot.after));
  // The drawer is attached for a single frame, so the seconds stepped above cost no drawing. It
  // must be detached before returning, because the renderer belongs to the local `picture`.
  engine.SetDrawer(&picture.Renderer());
  driver.StepFrames(1);
  engine.SetDrawer(nullptr);
  std::string error;
  if (!picture.SavePng(shot.out, error)) {
    err << "autoplay: cannot write " << shot.out << ": " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunAutoplay(const AppOptions& options, AutoplayOptions autoplay, const AutoplayShot& shot,
                std::ostream& out, std::ostream& err) {
  // Declared before the driver, so it is destroyed after it and outlives the engine that uses the
  // folder.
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
  // One seed drives both the game and the player's choices; a seed the caller put in `autoplay` is
  // overwritten.
  autoplay.seed = headless.seed;

  Registry registry;
  RegisterGameTypes(registry);
  HeadlessDriver driver(registry, headless);
  // The player's own save is dated truly; a throwaway one keeps the fixed
  // clock, so a run is the same every time.
  if (!options.dataDir.empty()) StartClockAtRealTime(driver);
  driver.GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
  SetUpGame(driver.GetEngine(), false);
  RecordingFile recording(driver.GetEngine(), "headless", false);
  std::string error;
  // Recording has to begin before the first scene starts, or its opening would be lost. An empty
  // path skips the call.
  if (!options.record.empty() && !recording.Start(options.record, headless.assetsDir, error)) {
    err << "autoplay: cannot record: " << error << "\n";
    return 1;
  }
  if (!driver.Start(0)) {
    err << "autoplay: the first scene could not be loaded\n";
    for (const auto& line : driver.LogLines())
      err << line << "\n";
    return 1;
  }
  AutoPlayer player(driver, autoplay);
  const AutoplaySummary s = player.Run();
  // No picture asked for counts as success. The summary was taken above, so the extra game time
  // played for the picture does not change the printed numbers.
  const bool pictured = shot.out.empty() || TakePicture(driver, headless.assetsDir, shot, err);
  // Quit comes before Finish, so the recording is still open while the engine shuts down.
  driver.GetEngine().Quit();
  recording.Finish(true);

  out << "levels_answered: " << s.levelsAnswered << "\n";
  out << "right_answers: " << s.rightAnswers << "\n";
  out << "scene: " << s.scene << "\n";
  out << "scene_name: " << s.sceneName << "\n";
  out << "level_number: " << s.levelNumber << "\n";
  out << "followers: " << fmt::format("{}", s.followers) << "\n";
  out << "gold: " << s.gold << "\n";
  out << "events: " << s.events << "\n";
  out << "interstitials: " << s.interstitials << "\n";
  out << "rewarded_shown: " << s.rewardedShown << "\n";
  out << "rewards_granted: " << s.rewardsGranted << "\n";
  out << "collection_items: " << s.collectionItems << "\n";
  out << "live_levels: " << s.liveLevels << "\n";
  out << "sponsors: " << s.sponsors << "\n";
  out << "props_owned: " << s.propsOwned << "\n";
  out << "rooms_open: " << s.roomsOpen << "\n";
  out << "milestones_claimed: " << s.milestonesClaimed << "\n";
  out << "balloons: " << s.balloons << "\n";
  out << "costumes_owned: " << s.costumesOwned << "\n";
  out << "costume_worn: " << (s.costumeWorn.empty() ? "none" : s.costumeWorn) << "\n";
  out << "game_seconds: " << fmt::format("{:.2f}", s.gameSeconds) << "\n";
  // Not a device's 1/60 s: what the run's timings stand for.
  out << "frame_seconds: " << fmt::format("{:.3f}", headless.frameSeconds) << "\n";
  out << "wall_ms: " << fmt::format("{:.0f}", s.wallMs) << "\n";
  // Asked before the stuck check, so unsaved data is reported for a stuck run too.
  const bool unsaved = ReportUnsaved(driver.GetEngine().Store(), err);
  if (s.stuck) {
    err << "autoplay: stuck: " << s.stuckReason << "\n";
    return 1;
  }
  return pictured && !unsaved ? 0 : 1;
}

}  // namespace fenomen
