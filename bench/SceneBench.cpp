// Building a scene from JSON: a canvas and 500 objects with three components each (numbers,
// text, vectors, colours and object references), written out plainly or as 50
// instances of a 10-object template with patches. Target: <= 5 ms per build.
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using fenomen::Behaviour;
using fenomen::Color;
using fenomen::Engine;
using fenomen::EngineConfig;
using fenomen::Ref;
using fenomen::Registry;
using fenomen::Vec2;
using fenomen::ViewObject;
using nlohmann::json;

// The plain scene comes to 501 objects: one canvas plus 50 panels of 1 + 9 objects each.
constexpr int kPanels = 50;
constexpr int kPerPanel = 9;  // plus the panel itself: 10 objects each

class Spinner : public Behaviour {
 public:
  float speed = 0;
  int turns = 0;
  std::string label;
};

class Painter : public Behaviour {
 public:
  Color tint;
  Vec2 offset;
};

class Linker : public Behaviour {
 public:
  Ref<ViewObject> target;
  std::vector<Ref<ViewObject>> more;
};

// A temp folder removed with its contents.
class BenchDir : public fenomen::test::TempDir {
 public:
  BenchDir() : TempDir("fenomen-scenebench") {}
  const std::filesystem::path& path() const { return Path(); }
};

// Gives one object its three components, with values derived from i so that neighbours differ: i =
// 3 gives speed 1.5, turns 3, label "item 3" and offset (3, -3). The type and field names have to
// match those Fixture registers.
json Components(int i) {
  return json::array({
      {{"type", "Spinner"}, {"speed", 0.5 * i}, {"turns", i}, {"label", fmt::format("item {}", i)}},
      {{"type", "Painter"}, {"tint", "#ff8800cc"}, {"offset", {i, -i}}},
      {{"type", "Linker"}, {"target", ".."}, {"more", {"../#0", "/Canvas"}}},
  });
}

// Names and order matter to TemplateScene, whose patches address "Item3" and "#5"; c = 3 gives
// "Item3" at (30, 0).
json PanelChildren() {
  json children = json::array();
  for (int c = 0; c < kPerPanel; ++c) {
    children.push_back({{"name", fmt::format("Item{}", c)},
                        {"pos", {c * 10, 0}},
                        {"size", {80, 80}},
                        {"components", Components(c)}});
  }
  return children;
}

json PlainScene() {
  json panels = json::array();
  for (int p = 0; p < kPanels; ++p) {
    panels.push_back({{"name", fmt::format("Panel{}", p)},
                      {"tag", "Panel"},
                      {"pos", {0, p * 40}},
                      {"components", Components(p)},
                      {"children", PanelChildren()}});
  }
  return {
      {"objects", {{{"name", "Canvas"}, {"size", {1080, 1920}}, {"children", std::move(panels)}}}}};
}

// Each instance overrides the name and position and patches two of the template's children, so
// expansion and patching are both exercised. For p = 7 the Spinner of Item3 goes from the
// template's speed 1.5 to 7.
json TemplateScene() {
  json panels = json::array();
  for (int p = 0; p < kPanels; ++p) {
    panels.push_back({{"template", "Panel"},
                      {"name", fmt::format("Panel{}", p)},
                      {"pos", {0, p * 40}},
                      {"set",
                       {{"Item3", {{"active", false}, {"Spinner", {{"speed", p}}}}},
                        {"#5", {{"Painter", {{"tint", "#00ff00"}}}}}}}});
  }
  return {{"objects", {{{"name", "Canvas"}, {"children", std::move(panels)}}}}};
}

// Registration and the template file come before the engine, which is handed the registry and the
// assets folder. Members are destroyed in reverse order, so the engine goes before the registry
// and the folder; keep it declared last.
struct Fixture {
  Fixture() {
    registry.Add<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("turns", &Spinner::turns)
        .Field("label", &Spinner::label);
    registry.Add<Painter>("Painter")
        .Field("tint", &Painter::tint)
        .Field("offset", &Painter::offset);
    registry.Add<Linker>("Linker").Field("target", &Linker::target).Field("more", &Linker::more);
    fs::create_directories(dir.path() / "assets" / "templates");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine is made.
    std::ofstream(dir.path() / "assets" / "templates" / "Panel.json") << json{
        {"name", "Panel"},
        {"tag", "Panel"},
        {"components", Components(0)},
        {"children", PanelChildren()}}.dump(2);
    engine = std::make_unique<Engine>(
        registry, EngineConfig{dir.path() / "assets", dir.path() / "data", 1, false});
  }

  BenchDir dir;
  Registry registry;
  std::unique_ptr<Engine> engine;
};

void RunBuild(benchmark::State& state, const json& doc) {
  // One fixture serves the whole run, so engine start-up stays out of the timing.
  Fixture fixture;
  std::size_t objects = 0;
  for (auto _ : state) {
    auto tops = fixture.engine->Loader().BuildSceneDocument(doc, "bench.json");
    benchmark::DoNotOptimize(tops.data());
    // Counting and freeing the objects happen with the clock stopped, so the figure covers the
    // build alone.
    state.PauseTiming();
    // Restarted on each pass, so the counter reports one scene and not the sum over iterations.
    objects = 0;
    for (const auto& top : tops) {
      std::vector<const ViewObject*> stack{top.get()};
      while (!stack.empty()) {
        const ViewObject* o = stack.back();
        stack.pop_back();
        ++objects;
        for (const auto& c : o->Children())
          stack.push_back(c.get());
      }
    }
    // Freed here because tops would otherwise be destroyed at the end of the loop body, with the
    // clock running again.
    tops.clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}

void BM_BuildPlainScene(benchmark::State& state) {
  RunBuild(state, PlainScene());
}
BENCHMARK(BM_BuildPlainScene)->Unit(benchmark::kMillisecond);

// The template is parsed once and cached; each instance is expanded and patched.
void BM_BuildSceneFromTemplates(benchmark::State& state) {
  RunBuild(state, TemplateScene());
}
BENCHMARK(BM_BuildSceneFromTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
