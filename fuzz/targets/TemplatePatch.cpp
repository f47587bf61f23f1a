#include "platform/core/SceneLoader.h"
#include "platform/core/ScenePatch.h"
#include "targets/FuzzEngine.h"
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

int TemplatePatch(const std::uint8_t* data, std::size_t size) {
  Engine& engine = FuzzEngine::Get();
  try {
    const nlohmann::json instance = ParseJsonText(AsText(data, size), "fuzz.json");
    // The instance names its template, as in a scene; LevelCanvas when it does not.
    std::string name = "LevelCanvas";
    if (instance.is_object()) {
      if (const auto t = instance.find("template"); t != instance.end() && t->is_string()) {
        name = t->get<std::string>();
      }
    }
    auto copy = engine.Loader().BuildTemplate(name, instance);
  } catch (const SceneDataError&) {
  }
  return 0;
}

}  // namespace fenomen::fuzz
