/*
 * Prepares an engine in order: the level hook on its loader, the content texts in its string
 * tables, then the kept language. The devTools flag goes into a static, shared by all CustomUI
 * objects.
 */
#include "game/GameSetup.h"

#include "game/ContentStrings.h"
#include "level/CustomUI.h"
#include "level/LevelSceneHook.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"
#include "services/LanguageChoice.h"

namespace fenomen {

void SetUpGame(Engine& engine, bool devTools) {
  InstallLevelSceneHook(engine.Loader(), engine.Config().assetsDir);
  AddContentStrings(engine.Services().Languages().Strings(), engine.Config().assetsDir,
                    engine.GetLog());
  language::ApplyKept(engine);
  CustomUI::devMode = devTools;
}

}  // namespace fenomen
