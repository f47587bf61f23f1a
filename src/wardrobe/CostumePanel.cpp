/*
 * Gives each offer button of the pop-up its click action in Start: a pop sound, then a request for
 * that offer's video.
 */
#include "wardrobe/CostumePanel.h"

#include "ads/RewardedRequest.h"
#include "platform/core/Button.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"
#include "wardrobe/Wardrobe.h"

namespace fenomen {

void CostumePanel::Start() {
  for (int i = 0; i < wardrobe::kPopUpOffers; ++i) {
    ViewObject* offer = GetObject().Child(i);
    ViewObject* holder = offer != nullptr ? offer->Child(kButtonChild) : nullptr;
    Button* button = holder != nullptr ? holder->Get<Button>() : nullptr;
    if (button == nullptr) {
      GetLog().Warning("{}: offer {} has no button on its child {}", GetObject().Path(), i,
                       kButtonChild);
      // A missing child or button costs only this offer; the others are still set up.
      continue;
    }
    const int placement = kFirstPlacement + i;
    // Clears earlier listeners, so that one click makes one request.
    button->RemoveAllListeners();
    // The placement is captured by value because the listener runs long after this loop has ended.
    button->AddListener([placement] {
      if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
      RequestRewardedVideo(placement);
    });
  }
}

void CostumePanel::Bind(Registry& registry) {
  registry.Add<CostumePanel>("CostumePanel");
}

}  // namespace fenomen
