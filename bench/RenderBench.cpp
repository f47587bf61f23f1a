// The desktop front end's drawing, on the software renderer at 540 x 960 (the
// default window): a busy screen of 200 shapes, 50 emoji and 50 labels.
//   BusyFrame         a full redraw from cached textures (a moving scene); target <= 6 ms
//   BusyFrameCold     the same with every texture rasterised first (a scene's first frame)
//   StillFrame        an engine frame whose picture did not change: no draw at all
//   MovingFrame       an engine frame where every shape moved a little
//   MakeMusic         synthesising the 12 s background loop (off the main thread)
// Start-up, still-screen CPU and peak memory are process figures: see
// scripts/measure-frontend.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/CoreTypes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/sdl/ClipSynth.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/TempDir.h"

namespace {

using namespace fenomen;

constexpr int kBusyScene = 2;

class BusyScreen {
 public:
  BusyScreen() {
    RegisterCoreTypes(registry_);
    HeadlessOptions options;
    options.assetsDir = std::filesystem::path(FENOMEN_FIXTURES_DIR) / "sdl";
    options.dataDir = dir_.Path();
    options.logToFile = false;
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    driver_->GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
    if (!driver_->Start(kBusyScene)) std::abort();
    shot_ =
        std::make_unique<Screenshot>(540, 960, options.assetsDir, driver_->GetEngine().GetLog());
    if (!shot_->Ok()) std::abort();
  }
  ~BusyScreen() { driver_->GetEngine().SetDrawer(nullptr); }

  Engine& GetEngine() { return driver_->GetEngine(); }
  SdlRenderer& Renderer() { return shot_->Renderer(); }
  // Reads a pixel, which waits for the renderer to finish the frame.
  void Finish() { benchmark::DoNotOptimize(shot_->At(10, 10)); }

 private:
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<Screenshot> shot_;
};

void BusyFrame(benchmark::State& state) {
  BusyScreen screen;
  screen.Renderer().Draw(screen.GetEngine());  // fill the caches
  for (auto _ : state) {
    screen.Renderer().Invalidate();
    screen.Renderer().Draw(screen.GetEngine());
    screen.Finish();
  }
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond);

void BusyFrameCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<BusyScreen>();
    state.ResumeTiming();
    screen->Renderer().Draw(screen->GetEngine());
    screen->Finish();
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BusyFrameCold)->Unit(benchmark::kMillisecond)->Iterations(20);

void StillFrame(benchmark::State& state) {
  BusyScreen screen;
  screen.GetEngine().SetDrawer(&screen.Renderer());
  screen.GetEngine().Frame(1.0 / 60);
  for (auto _ : state) {
    screen.GetEngine().Frame(1.0 / 60);
  }
  if (screen.Renderer().DrawnFrames() != 1) state.SkipWithError("a still frame was redrawn");
}
BENCHMARK(StillFrame)->Unit(benchmark::kMicrosecond);

void MovingFrame(benchmark::State& state) {
  BusyScreen screen;
  screen.GetEngine().SetDrawer(&screen.Renderer());
  ViewObject* canvas = screen.GetEngine().FindPath("/Canvas");
  float x = 0;
  for (auto _ : state) {
    x = x > 20 ? 0 : x + 1;
    for (int i = 0; i < 200; ++i)
      canvas->Child(i)->localPosition.x += x > 10 ? 1.0f : -1.0f;
    screen.GetEngine().Frame(1.0 / 60);
    screen.Finish();
  }
}
BENCHMARK(MovingFrame)->Unit(benchmark::kMillisecond);

void MakeMusic(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ClipSynth::Render("bgmusic"));
}
BENCHMARK(MakeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
