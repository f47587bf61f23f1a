/*
 * Copies the stored gold into the Text on its own object, on each enable and when UpdateGolds is
 * called. A change made while it is showing needs that call to appear.
 */
#include "economy/ShowGold.h"

#include "economy/GoldManager.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void ShowGold::OnEnable() {
  UpdateGolds();
}

void ShowGold::UpdateGolds() {
  if (Text* text = GetObject().Get<Text>())
    text->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
}

void ShowGold::Bind(Registry& registry) {
  registry.Add<ShowGold>("ShowGold").Op("UpdateGolds", &ShowGold::UpdateGolds);
}

}  // namespace fenomen
