#include "level/LoadNext.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace fenomen {

void LoadNext::Start() {
  Invoke("NextScene", 4);
}

void LoadNext::NextScene() {
  GetEngine().LoadScene(0);
}

void LoadNext::Bind(Registry& registry) {
  // Its one operation is the target of its own delayed call.
  registry.Add<LoadNext>("LoadNext").Op("NextScene", &LoadNext::NextScene);
}

}  // namespace fenomen
