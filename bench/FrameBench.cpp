// One engine frame over a busy tree: 2,000 objects, 200 running routines and
// 200 running tweens.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

// Keeps a routine alive for the whole run: waits a frame, a fixed step or a
// few seconds in turn, as the game's routines do.
class Ticker : public Behaviour {
 public:
  int steps = 0;
  Routine Tick() {
    for (;;) {
      ++steps;
      switch (steps % 3) {
        case 0:
          co_await NextFrame();
          break;
        case 1:
          co_await NextFixedStep();
          break;
        default:
          co_await Seconds(0.05);
          break;
      }
    }
  }
  void Start() override { StartRoutine(Tick()); }
};

void BM_FrameOfBusyTree(benchmark::State& state) {
  test::TempDir dir("fenomen-bench");
  Registry registry;
  RegisterCoreTypes(registry);
  registry.Add<Ticker>("Ticker");
  Engine engine(registry, EngineConfig{dir.Path(), dir.Path(), 1, false});

  // 20 panels of 99 objects each plus the panels: 2,000 objects with widgets.
  ViewObject* root = engine.CreateObject("Canvas");
  int made = 1;
  int routines = 0;
  int tweens = 0;
  for (int p = 0; p < 20; ++p) {
    ViewObject* panel = root->CreateChild("Panel" + std::to_string(p));
    ++made;
    for (int i = 0; i < 99 && made < 2000; ++i, ++made) {
      ViewObject* o = panel->CreateChild("Item" + std::to_string(i));
      o->localPosition = {static_cast<float>(i * 5), static_cast<float>(p * 40)};
      if (i % 3 == 0)
        o->Add<Text>()->text = "Label";
      else
        o->Add<Image>();
      if (routines < 200 && i % 9 == 0) {
        o->Add<Ticker>();
        ++routines;
      }
      if (tweens < 200 && i % 9 == 1) {
        engine.GetTweens()
            .MoveLocalX(*o, o->localPosition.x + 100, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
        ++tweens;
      }
    }
  }
  engine.Frame(1.0 / 60.0);  // Starts run here
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
  }
  state.counters["objects"] = made;
  state.counters["routines"] = static_cast<double>(routines);
  state.counters["tweens"] = static_cast<double>(engine.GetTweens().Count());
}
BENCHMARK(BM_FrameOfBusyTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fenomen
