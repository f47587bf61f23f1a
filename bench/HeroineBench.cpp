// Drawing the heroine's rig on a level screen, on the software renderer at
// 540 x 960 (the default window), against a plain baseline in the same run.
//   LevelWhileSheWaits  an engine frame of level 1 while her idle loop moves
//                       her parts (breathing, arms, blink), after one loop has
//                       filled the picture caches
//   LevelFirstFrame     building level 1 and drawing its first frame: every
//                       SVG part rasterised at its size
//   RawFullScreenCopy   the baseline: raw SDL copying one 540 x 960 picture,
//                       the least a redrawn frame costs
// The ratio LevelWhileSheWaits / RawFullScreenCopy is what her moving costs
// per frame in units of the cheapest possible redraw.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "support/TempDir.h"

namespace {

using namespace fenomen;

constexpr int kLevel1 = 1;

class LevelScreen {
 public:
  LevelScreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RegisterGameTypes(registry_);
    HeadlessOptions options;
    options.assetsDir = FENOMEN_ASSETS_DIR;
    options.dataDir = dir_.Path();
    options.logToFile = false;
    options.frameSeconds = 1.0 / 60;
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    Engine& engine = driver_->GetEngine();
    engine.GetLog().SetEchoLevel(LogLevel::Error);
    SetUpGame(engine, false);
    if (!engine.LoadSceneList(options.assetsDir / "scenes.json")) std::abort();
    shot_ = std::make_unique<Screenshot>(540, 960, options.assetsDir, engine.GetLog());
    if (!shot_->Ok()) std::abort();
  }
  ~LevelScreen() { driver_->GetEngine().SetDrawer(nullptr); }

  void Start() {
    if (!driver_->Start(kLevel1)) std::abort();
    driver_->GetEngine().SetDrawer(&shot_->Renderer());
  }
  HeadlessDriver& Driver() { return *driver_; }
  SdlRenderer& Renderer() { return shot_->Renderer(); }
  // Reads a pixel, which waits for the renderer to finish the frame.
  void Finish() { benchmark::DoNotOptimize(shot_->At(270, 480)); }

 private:
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<Screenshot> shot_;
};

void LevelWhileSheWaits(benchmark::State& state) {
  LevelScreen screen;
  screen.Start();
  screen.Driver().StepSeconds(3.3);  // one idle loop: every size she takes is made
  const int drawnBefore = screen.Renderer().DrawnFrames();
  for (auto _ : state) {
    screen.Driver().StepFrames(1);
    screen.Finish();
  }
  if (screen.Renderer().DrawnFrames() - drawnBefore < static_cast<int>(state.iterations()) / 2) {
    state.SkipWithError("her idle loop should redraw the screen");
  }
}
BENCHMARK(LevelWhileSheWaits)->Unit(benchmark::kMillisecond);

void LevelFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<LevelScreen>();
    state.ResumeTiming();
    screen->Start();
    screen->Driver().StepFrames(1);
    screen->Finish();
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(LevelFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void RawFullScreenCopy(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlSession session(SDL_INIT_VIDEO);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, 0xffd9f2d0);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  for (auto _ : state) {
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(static_cast<Uint32*>(target->pixels)[480 * 540 + 270]);
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(picture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(RawFullScreenCopy)->Unit(benchmark::kMillisecond);

}  // namespace
