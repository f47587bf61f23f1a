#include "game/GameSetup.h"

#include "level/CustomUI.h"
#include "level/LevelSceneHook.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace fenomen {

void SetUpGame(Engine& engine, bool devTools) {
  InstallLevelSceneHook(engine.Loader(), engine.Config().assetsDir);
  CustomUI::devMode = devTools;
}

}  // namespace fenomen
