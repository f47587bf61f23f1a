/*
 * Reads a typed scene number and loads that scene, and separately plays the tap feedback, a pop
 * and a vibration, each skipped when its service has no instance.
 */
#include "level/CustomPanel.h"

#include "level/LevelRules.h"
#include "platform/core/Engine.h"
#include "platform/core/InputField.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"
#include "services/VibrationManager.h"

namespace fenomen {

void CustomPanel::CustomLevelButton() {
  ViewObject* object = GetEngine().FindWithTag("InputField");
  const InputField* field = object != nullptr ? object->Get<InputField>() : nullptr;
  if (field == nullptr) return;
  // Text that does not parse to an index, judged against the current scene count, gives an empty
  // result and the press does nothing.
  if (const auto index = ParseSceneIndex(field->text, GetEngine().SceneCount())) {
    GetEngine().LoadScene(*index);
  }
}

void CustomPanel::VibrateAndPop() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateChoices();
}

void CustomPanel::Bind(Registry& registry) {
  registry.Add<CustomPanel>("CustomPanel")
      .Op("CustomLevelButton", &CustomPanel::CustomLevelButton)
      .Op("VibrateAndPop", &CustomPanel::VibrateAndPop);
}

}  // namespace fenomen
