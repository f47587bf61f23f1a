#include "app/WindowRun.h"

#include <ostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppOptions.h"
#include "app/RecordingFile.h"
#include "app/UnsavedReport.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/sdl/RendererProbe.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace fenomen {

namespace {

// Pictures of a screen (hundreds of KB each) come and go as screens change.
// glibc raises its threshold for giving such blocks their own mapping each
// time one is freed, and then carves them from the heap, which keeps the
// freed pages; a fixed threshold gives them back when they go.
void ReturnFreedPicturesToTheSystem() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

int RunWindowGame(const AppOptions& options, const WindowRunOptions& window, std::ostream& out,
                  std::ostream& err) {
  ReturnFreedPicturesToTheSystem();
  // First, while nothing else runs (it may fork), and alongside the set-up.
  RendererProbe probe = RendererProbe::Start();
  Registry registry;
  RegisterGameTypes(registry);
  const auto assets = options.AssetsDir();
  Engine engine(registry, EngineConfig{assets, options.DataDir(), options.Seed(), true});
  SetUpGame(engine, options.dev);
  RecordingFile recording(engine, "window", options.dev);
  std::string error;
  if (!options.record.empty() && !recording.Start(options.record, assets, error)) {
    err << "fenomen: cannot record: " << error << "\n";
    return 1;
  }
  // Declared after the engine, so it is gone (and unplugged) first.
  SdlFrontEnd front(engine, assets);
  WindowOptions opts;
  opts.exitAfterFirstFrame = window.exitAfterFirstFrame;
  opts.renderer = probe.Result(&opts.rendererWhy);
  if (!front.Open(opts)) {
    err << "fenomen: " << front.Error()
        << "\n(no display? `fenomen --headless` runs the game without a window)\n";
    return 1;
  }
  if (!engine.LoadSceneList(assets / "scenes.json") || !engine.LoadSceneNow(0)) {
    err << "fenomen: the first scene could not be loaded (see the log above)\n";
    engine.Quit();
    return 1;
  }
  const int code = front.Run();
  recording.Finish(true);
  // The start-up measurement compares this with the time it launched us.
  if (window.exitAfterFirstFrame)
    out << "first_frame_unix_ns: " << front.FirstFrameUnixNs() << "\n";
  if (ReportUnsaved(engine.Store(), err)) return 1;
  return code;
}

}  // namespace fenomen
