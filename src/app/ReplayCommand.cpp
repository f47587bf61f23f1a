/*
 * Replays a recording and reports the state it ends in. The checks that can refuse the run come
 * first, then the data folder is filled with the recorded save, and only then is the driver made
 * on that folder. ReplaySession does the playing, and a summary is read from the engine
 * afterwards. The result is 0 only when the replay never left the recording.
 */
#include "app/ReplayCommand.h"

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/AppOptions.h"
#include "app/ContentHash.h"
#include "app/RecordedSession.h"
#include "app/ReplaySession.h"
#include "app/ScratchDir.h"
#include "game/GameTypes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"

namespace fenomen {

int RunReplay(const AppOptions& options, const ReplayArgs& args, std::ostream& out,
              std::ostream& err) {
  RecordedSession session;
  std::string error;
  if (!RecordedSession::Read(args.file, session, error)) {
    err << "replay: " << error << "\n";
    return 1;
  }
  const auto assets = options.AssetsDir();
  const std::string content = ContentHash(assets);
  // A replay on other content could go elsewhere, so a mismatch ends the run before anything is
  // created. An empty hash means the assets could not be read.
  if (content != session.content) {
    err << "replay: " << args.file << " was recorded with other game content (its content is "
        << session.content << ", the assets in " << assets.string() << " are "
        << (content.empty() ? "unreadable" : content)
        << "); replay it with the build and assets it was recorded with\n";
    return 1;
  }
  // Frames count from 1: with 900 recorded, 900 is the last one allowed and 901 is refused. 0
  // passes, as it asks for no picture.
  if (args.screenshotAt > session.frames.size()) {
    err << "replay: --screenshot-at " << args.screenshotAt << " is past the recording's "
        << session.frames.size() << " frames\n";
    return 1;
  }

  // Declared before the driver so that it is destroyed after it: the folder goes only once nothing
  // plays on it.
  ScratchDir scratch;
  std::filesystem::path dataDir;
  if (options.dataDir.empty()) {
    if (!scratch.Create("fenomen-replay")) {
      err << "replay: cannot make a temporary data folder\n";
      return 1;
    }
    dataDir = scratch.Path();
  } else {
    dataDir = options.DataDir();
    std::error_code ec;
    // A recording of a first run restores nothing, so a save already lying here would become the
    // replay's starting state.
    if (std::filesystem::exists(dataDir / "save.db", ec)) {
      err << "replay: " << dataDir.string()
          << " already holds a saved state; give a new or empty folder for the replay's\n";
      return 1;
    }
    std::filesystem::create_directories(dataDir, ec);
  }
  if (!ReplaySession::RestoreSave(session.save, dataDir, error)) {
    err << "replay: " << error << "\n";
    return 1;
  }

  std::unique_ptr<Screenshot> picture;
  if (args.screenshotAt > 0) {
    // Offscreen unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The last argument 0 keeps a value already in the environment. Both are set before the
    // Screenshot is made, as SDL reads them when it sets up its video.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  }
  Registry registry;
  RegisterGameTypes(registry);
  HeadlessOptions headless;
  headless.assetsDir = assets;
  headless.dataDir = dataDir;
  headless.seed = session.seed;
  HeadlessDriver driver(registry, headless);
  Engine& engine = driver.GetEngine();
  engine.GetLog().SetEchoLevel(LogLevel::Error);
  if (args.screenshotAt > 0) {
    picture = std::make_unique<Screenshot>(1080, 1920, assets, engine.GetLog());
    if (!picture->Ok()) {
      err << "replay: cannot draw offscreen: " << picture->Error() << "\n";
      return 1;
    }
  }
  ReplaySession replay(driver, session);
  if (!replay.Start(error)) {
    err << "replay: " << error << "\n";
    return 1;
  }
  replay.Play(picture ? &picture->Renderer() : nullptr, args.screenshotAt);
  // Saved before the summary, so a picture that cannot be written ends the run with nothing on
  // `out`.
  if (picture && !picture->SavePng(args.out, error)) {
    err << "replay: cannot write " << args.out << ": " << error << "\n";
    return 1;
  }

  out << "frames: " << replay.FramesPlayed() << "\n";
  out << "scene: " << engine.ActiveSceneIndex() << "\n";
  out << "scene_name: " << engine.ActiveSceneName() << "\n";
  out << "followers: " << fmt::format("{}", keys::Follower.Get(engine.Store())) << "\n";
  out << "gold: " << keys::Gold.Get(engine.Store()) << "\n";
  out << "events: " << engine.Services().AnalyticsEventsSent() << "\n";
  out << "game_seconds: " << fmt::format("{:.2f}", engine.GetTime().time) << "\n";
  // A quit wins over a plain end. With neither flag set the recording stopped without its closing
  // line.
  out << "quit: "
      << (session.quit    ? "yes"
          : session.ended ? "no"
                          : "no (the recording was cut short)")
      << "\n";
  // Printed after the summary, so the state reached is shown even for a replay that went astray,
  // which then returns 1.
  for (const std::string& d : replay.Divergences())
    err << "replay: left the recording: " << d << "\n";
  return replay.Divergences().empty() ? 0 : 1;
}

}  // namespace fenomen
