// Building one level scene: the shared level file, its LevelCanvas template
// (about 490 objects with its panels) and the level's content row, patched
// in by the level scene hook. Target: <= 10 ms per build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/GameTypes.h"
#include "level/LevelSceneHook.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneList.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/ViewObject.h"
#include "support/TempDir.h"

namespace {

using fenomen::Engine;
using fenomen::EngineConfig;
using fenomen::Registry;

class LevelScene {
 public:
  LevelScene() : dir_("fenomen-levelbench") {
    fenomen::RegisterGameTypes(registry_);
    EngineConfig config;
    config.assetsDir = FENOMEN_ASSETS_DIR;
    config.dataDir = dir_.Path();
    config.logToFile = false;
    engine_ = std::make_unique<Engine>(registry_, config);
    engine_->LoadSceneList(config.assetsDir / "scenes.json");
    fenomen::InstallLevelSceneHook(engine_->Loader(), config.assetsDir);
  }
  Engine& GetEngine() { return *engine_; }

 private:
  fenomen::test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

// The steady cost: files and the content table are cached after the first.
void BM_BuildLevelScene(benchmark::State& state) {
  LevelScene scene;
  Engine& engine = scene.GetEngine();
  const fenomen::SceneEntry& entry = *engine.Scenes().At(static_cast<int>(state.range(0)));
  engine.Loader().BuildScene(entry);  // warm the template and table caches
  for (auto _ : state) {
    auto roots = engine.Loader().BuildScene(entry);
    benchmark::DoNotOptimize(roots.data());
  }
}
BENCHMARK(BM_BuildLevelScene)->Arg(7)->Arg(117)->Unit(benchmark::kMillisecond);

// The first level scene of a run also reads the table and the templates.
void BM_FirstLevelScene(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<LevelScene>();
    const fenomen::SceneEntry& entry = *scene->GetEngine().Scenes().At(1);
    state.ResumeTiming();
    auto roots = scene->GetEngine().Loader().BuildScene(entry);
    benchmark::DoNotOptimize(roots.data());
    state.PauseTiming();
    roots.clear();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLevelScene)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
