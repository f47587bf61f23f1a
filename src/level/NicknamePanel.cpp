/*
 * Takes the player's nickname and moves on to scene 1. Confirm and ConfirmWithout both end in
 * Finish, which stores the name, reports the two tutorial steps and loads the scene; Field finds
 * the input that Start limits and Confirm reads.
 */
#include "level/NicknamePanel.h"

#include <string>

#include "analytics/GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/InputField.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "state/Keys.h"

namespace fenomen {

void NicknamePanel::Start() {
  if (InputField* field = Field()) field->characterLimit = kNicknameLimit;
}

void NicknamePanel::Confirm() {
  InputField* field = Field();
  // Without a field this counts as nothing typed, and the name becomes "You".
  const std::string typed = field != nullptr ? field->text : std::string();
  // Spaces and anything else the field took are kept as typed.
  Finish(typed.empty() ? "You" : typed);
}

void NicknamePanel::ConfirmWithout() {
  Finish("You");
}

void NicknamePanel::Finish(const std::string& nickname) {
  keys::Nickname.Set(Store(), nickname);
  ProductAnalytics& analytics = GetEngine().Services().GetProductAnalytics();
  SendProgressionAndDesign(analytics, "Tutorial", "Tutorial_Complete_Step1");
  SendProgressionAndDesign(analytics, "Tutorial", "Username_Complete");
  GetEngine().LoadScene(1);
}

InputField* NicknamePanel::Field() {
  // Looked up by name on first use and kept. While it isn't found, each call searches and warns
  // again, and returns null.
  if (!field_) {
    ViewObject* object = GetEngine().FindByName("InputFieldNickname");
    field_ = Ref<InputField>(object != nullptr ? object->Get<InputField>() : nullptr);
    if (!field_) GetLog().Warning("NicknamePanel: no InputField named InputFieldNickname");
  }
  return field_.Get();
}

void NicknamePanel::Bind(Registry& registry) {
  registry.Add<NicknamePanel>("NicknamePanel")
      .Op("Confirm", &NicknamePanel::Confirm)
      .Op("ConfirmWithout", &NicknamePanel::ConfirmWithout);
}

}  // namespace fenomen
