/*
 * Replaces whatever its object's button did with a single call into the house code.
 */
#include "ads/ButtonAd.h"

#include "house/HouseScreen.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void ButtonAd::Start() {
  Button* button = GetObject().Get<Button>();
  if (button == nullptr) {
    GetLog().Warning("ButtonAd: {} has no button to rewire", GetObject().Path());
    return;
  }
  // The button keeps two sets of calls; leaving either would run old actions beside the new one.
  button->onClick.clear();
  button->RemoveAllListeners();
  Engine& engine = GetEngine();
  button->AddListener([&engine] { house::ButtonAd(engine); });
}

void ButtonAd::Bind(Registry& registry) {
  registry.Add<ButtonAd>("ButtonAd");
}

}  // namespace fenomen
