#include "economy/ShowGold.h"

#include "economy/GoldManager.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void ShowGold::OnEnable() {
  UpdateGolds();
}

void ShowGold::UpdateGolds() {
  if (Text* text = GetObject().Get<Text>())
    text->SetText(GoldManager::Digits(Store().GetInt("Gold")));
}

}  // namespace fenomen
