/*
 * Swaps the idle figure for the dressed one, plays the canvas's "Left" animation and, if
 * loadNextScene is on, starts a routine that waits before moving on.
 */
#include "level/CreativeManager.h"

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void CreativeManager::TrueChoice() {
  if (idle) idle->SetActive(false);
  if (clothes) clothes->SetActive(true);
  if (canvas) canvas->Play("Left");
  if (loadNextScene) StartRoutine(NextScene());
}

Routine CreativeManager::NextScene() {
  co_await Seconds(5);
  // Goes by position in the scene list: a choice made in scene 4 leads to scene 5.
  GetEngine().LoadScene(GetEngine().ActiveSceneIndex() + 1);
}

void CreativeManager::Bind(Registry& registry) {
  registry.Add<CreativeManager>("CreativeManager")
      .Field("idle", &CreativeManager::idle)
      .Field("clothes", &CreativeManager::clothes)
      .Field("canvas", &CreativeManager::canvas)
      .Field("loadNextScene", &CreativeManager::loadNextScene)
      .Op("TrueChoice", &CreativeManager::TrueChoice);
}

}  // namespace fenomen
