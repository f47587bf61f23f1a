// The desktop front end's drawing, on the software renderer at 540 x 960 (the
// default window), against plain SDL drawing the same picture in the same run:
// the frame's calls made straight from a list (the same cached textures, the
// same rectangles), with nothing worked out. Targets are the ratios.
//   BusyFrame        a full redraw of 200 shapes, 50 emoji and 50 labels from
//                    cached textures (a moving scene); target: ratio <= 1.15
//   BusyFrameCold    the same with every texture rasterised first (a scene's first frame)
//   StillFrame       an engine frame whose picture did not change: no draw at all
//   MovingFrame      an engine frame where every shape moved a little
//   LevelIdleSecond  a second of a level waiting for a tap (its idle loop), 60
//                    engine frames, against plain SDL redrawing it 60 times;
//                    target: ratio well below 1 (only what changed is drawn)
//   LevelIdleSlowSecond  the same in 20 frames, as the window steps it while
//                    only slow creeping shows
//   MakeMusic        synthesising the 12 s background loop (off the main thread)
// Start-up, still-screen CPU and peak memory are process figures: see
// scripts/measure-frontend.sh.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/sdl/ClipSynth.h"
#include "platform/sdl/DrawOps.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/TempDir.h"

namespace {

using namespace fenomen;
using Clock = std::chrono::steady_clock;

constexpr int kBusyScene = 2;
constexpr int kLevelScene = 4;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A plain SDL program drawing a picture it knows: one call per piece.
void PlainSdlFrame(SDL_Renderer* renderer, const DrawOps& frame) {
  SDL_Rect clip{0, 0, -1, -1};
  for (const DrawOp& op : frame.Ops()) {
    if (op.kind == DrawOpKind::Clear) {
      SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
      SDL_RenderClear(renderer);
      continue;
    }
    if (!SameRect(op.clip, clip)) {
      clip = op.clip;
      SDL_RenderSetClipRect(renderer, &clip);
    }
    switch (op.kind) {
      case DrawOpKind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
        SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        SDL_RenderFillRect(renderer, &op.dst);
        break;
      case DrawOpKind::Copy:
        SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
        SDL_SetTextureAlphaMod(op.texture, op.colour.a);
        SDL_RenderCopy(renderer, op.texture, &op.src, &op.dst);
        break;
      case DrawOpKind::CopyEx:
        SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
        SDL_SetTextureAlphaMod(op.texture, op.colour.a);
        SDL_RenderCopyExF(renderer, op.texture, nullptr, &op.fdst, op.angle, &op.pivot,
                          static_cast<SDL_RendererFlip>(op.flip));
        break;
      case DrawOpKind::Geometry:
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
        SDL_RenderGeometry(renderer, op.texture, frame.Vertices().data() + op.firstVertex,
                           op.vertexCount, frame.Indices().data() + op.firstIndex, op.indexCount);
        break;
      case DrawOpKind::Clear:
        break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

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
    shot_ = std::make_unique<Screenshot>(kWidth, kHeight, options.assetsDir,
                                         driver_->GetEngine().GetLog());
    if (!shot_->Ok()) std::abort();
  }
  ~BusyScreen() { driver_->GetEngine().SetDrawer(nullptr); }

  Engine& GetEngine() { return driver_->GetEngine(); }
  SdlRenderer& Renderer() { return shot_->Renderer(); }
  Screenshot& Shot() { return *shot_; }
  // Reads a pixel, which waits for the renderer to finish the frame.
  void Finish() { benchmark::DoNotOptimize(shot_->At(10, 10)); }

 private:
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<Screenshot> shot_;
};

// False (and the benchmark skipped) when plain SDL would not draw the very
// picture the engine drew: then the two would not be comparable.
bool PlainDrawsTheSamePicture(benchmark::State& state, Screenshot& shot) {
  const std::vector<std::uint32_t> engine = shot.Pixels();
  PlainSdlFrame(shot.Target(), shot.Renderer().Drawn());
  if (shot.Pixels() == engine) return true;
  state.SkipWithError("plain SDL drew another picture");
  return false;
}

void BusyFrame(benchmark::State& state) {
  BusyScreen screen;
  screen.Renderer().Draw(screen.GetEngine());  // fill the caches
  if (!PlainDrawsTheSamePicture(state, screen.Shot())) return;
  double engine = 0;
  double plain = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    screen.Renderer().Invalidate();
    screen.Renderer().Draw(screen.GetEngine());
    screen.Finish();
    const Clock::time_point t1 = Clock::now();
    PlainSdlFrame(screen.Shot().Target(), screen.Renderer().Drawn());
    screen.Finish();
    const Clock::time_point t2 = Clock::now();
    engine += Seconds(t0, t1);
    plain += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plain / n * 1000;
  state.counters["ratio"] = engine / plain;
}
BENCHMARK(BusyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// The real game on a level, drawn as a window would draw it.
class LevelScreen {
 public:
  LevelScreen() {
    RegisterGameTypes(registry_);
    HeadlessOptions options;
    options.assetsDir = FENOMEN_ASSETS_DIR;
    options.dataDir = dir_.Path();
    options.logToFile = false;
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    Engine& engine = driver_->GetEngine();
    engine.GetLog().SetEchoLevel(LogLevel::Error);
    SetUpGame(engine, false);
    shot_ = std::make_unique<Screenshot>(kWidth, kHeight, options.assetsDir, engine.GetLog());
    if (!shot_->Ok()) std::abort();
    engine.SetScreenSize({kWidth, kHeight});
    if (!driver_->Start(kLevelScene)) std::abort();
    engine.SetDrawer(&shot_->Renderer());
    driver_->StepSeconds(3);  // the feed card is in, the level waits for a tap
  }
  ~LevelScreen() { driver_->GetEngine().SetDrawer(nullptr); }

  HeadlessDriver& Driver() { return *driver_; }
  Screenshot& Shot() { return *shot_; }
  void Finish() { benchmark::DoNotOptimize(shot_->At(10, 10)); }

 private:
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<Screenshot> shot_;
};

// `fps` frames of a second of the level waiting for a tap: 60 as a device
// steps it, 20 as the window steps it while only slow creeping shows.
void LevelIdle(benchmark::State& state, int fps) {
  LevelScreen level;
  SdlRenderer& renderer = level.Shot().Renderer();
  if (!PlainDrawsTheSamePicture(state, level.Shot())) return;
  double engine = 0;
  double plain = 0;
  const int drawnBefore = renderer.DrawnFrames();
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < fps; ++i) {
      level.Driver().StepFrame(1.0 / fps);
      level.Finish();
    }
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < fps; ++i) {
      PlainSdlFrame(level.Shot().Target(), renderer.Drawn());
      level.Finish();
    }
    const Clock::time_point t2 = Clock::now();
    engine += Seconds(t0, t1);
    plain += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plain / n * 1000;
  state.counters["ratio"] = engine / plain;
  state.counters["drawn_per_s"] = (renderer.DrawnFrames() - drawnBefore) / n;
}
void LevelIdleSecond(benchmark::State& state) {
  LevelIdle(state, 60);
}
BENCHMARK(LevelIdleSecond)->UseManualTime()->Unit(benchmark::kMillisecond);

void LevelIdleSlowSecond(benchmark::State& state) {
  LevelIdle(state, 20);
}
BENCHMARK(LevelIdleSlowSecond)->UseManualTime()->Unit(benchmark::kMillisecond);

void MakeMusic(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ClipSynth::Render("bgmusic"));
}
BENCHMARK(MakeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
