/*
 * Runs a development panel from one surviving instance: Awake claims the singleton, and Update
 * watches for the opening gesture only if that claim succeeded and devMode is set. The panel's ops
 * then act on the saved store, the gold wallet, the level manager or the engine's scene loading.
 * Clean-screen mode is a static flag, so it outlives the level it was switched in.
 */
#include "level/CustomUI.h"

#include "economy/GoldManager.h"
#include "followers/Follower.h"
#include "level/FenomenManager.h"
#include "level/LevelRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputField.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void CustomUI::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, Instance);
}

void CustomUI::Update() {
  if (!claimed_ || !devMode) return;
  const Input& input = GetEngine().GetInput();
  const Vec2 at = input.PointerPosition();
  // The origin is the centre, so a press at (-450, 900) counts and one at (-300, 900) does not.
  const bool cornerHeld = input.IsPointerDown() && at.x < kCornerMaxX && at.y > kCornerMinY &&
                          input.PointerHeldSeconds() >= kLongPressSeconds;
  if (input.WasKeyPressed("F1") || cornerHeld) OpenPanel();
}

void CustomUI::ChangeState() {
  isCustom = !isCustom;
  FenomenManager* manager = FenomenManager::instance.Get();
  // The flag is already flipped here, so without a manager the change still takes effect: the next
  // level's FenomenManager::Start reads isCustom.
  if (manager == nullptr) return;
  if (isCustom) {
    manager->CloseUI();
  } else {
    manager->OpenUI();
  }
}

void CustomUI::GiveGolds() {
  if (GoldManager* wallet = GoldManager::instance.Get())
    wallet->GiveGold(100000, gold_source::kDev);
}

void CustomUI::GiveFollower() {
  Follower::SetLiveCount(Store(), Follower::LiveCount(Store()) + 1000000.0f);
  if (FenomenManager* manager = FenomenManager::instance.Get()) manager->UpdateFollower();
}

void CustomUI::OpenCustomLevel() {
  OpenPanel();
}

void CustomUI::GoToLevel() {
  if (!customLevelField) return;
  const std::string& typed = customLevelField->text;
  if (!IsWholeNumber(typed)) return;
  // Any whole number closes the panel, even one past the last scene, which then loads nothing;
  // other text leaves it open.
  ClosePanel();
  if (const auto index = ParseSceneIndex(typed, GetEngine().SceneCount())) {
    GetEngine().LoadScene(*index);
  }
}

void CustomUI::LoadScene(int sceneNumber) {
  if (sceneNumber >= 0 && sceneNumber < GetEngine().SceneCount()) {
    GetEngine().LoadScene(sceneNumber);
  }
}

void CustomUI::LoadLoopScene() {
  // With 60 scenes this is 57; with fewer than three the index is negative and LoadScene refuses
  // it.
  LoadScene(GetEngine().SceneCount() - 3);
}

void CustomUI::ResetGame() {
  Store().DeleteAll();
  GetEngine().LoadScene(0);
}

void CustomUI::OpenPanel() {
  // A development tool: nothing opens it in a normal run.
  if (devMode && panelCustom) panelCustom->SetActive(true);
}

void CustomUI::ClosePanel() {
  if (panelCustom) panelCustom->SetActive(false);
}

void CustomUI::Bind(Registry& registry) {
  registry.AddStaticReset([] {
    isCustom = false;
    devMode = false;
  });
  registry.Add<CustomUI>("CustomUI")
      .Field("customLevelField", &CustomUI::customLevelField)
      .Field("panelCustom", &CustomUI::panelCustom)
      .Op("ChangeState", &CustomUI::ChangeState)
      .Op("GiveGolds", &CustomUI::GiveGolds)
      .Op("GiveFollower", &CustomUI::GiveFollower)
      .Op("OpenCustomLevel", &CustomUI::OpenCustomLevel)
      .Op("GoToLevel", &CustomUI::GoToLevel)
      .Op("LoadScene", &CustomUI::LoadScene)
      .Op("LoadLoopScene", &CustomUI::LoadLoopScene)
      .Op("ResetGame", &CustomUI::ResetGame)
      .Op("OpenPanel", &CustomUI::OpenPanel)
      .Op("ClosePanel", &CustomUI::ClosePanel);
}

}  // namespace fenomen
