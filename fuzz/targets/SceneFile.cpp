#include "platform/core/SceneLoader.h"
#include "platform/core/ScenePatch.h"
#include "targets/FuzzEngine.h"
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

int SceneFile(const std::uint8_t* data, std::size_t size) {
  Engine& engine = FuzzEngine::Get();
  try {
    const nlohmann::json document = ParseJsonText(AsText(data, size), "fuzz.json");
    // The built tree is dropped unattached, as after a load that fails later.
    auto tops = engine.Loader().BuildSceneDocument(document, "fuzz.json");
  } catch (const SceneDataError&) {
  }
  return 0;
}

}  // namespace fenomen::fuzz
