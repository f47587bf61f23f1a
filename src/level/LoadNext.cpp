#include "level/LoadNext.h"

#include "platform/core/Engine.h"

namespace fenomen {

void LoadNext::Start() {
  Invoke("NextScene", 4);
}

void LoadNext::NextScene() {
  GetEngine().LoadScene(0);
}

}  // namespace fenomen
