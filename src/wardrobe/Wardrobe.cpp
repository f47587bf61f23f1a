#include "wardrobe/Wardrobe.h"

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen::wardrobe {

bool HidePopUpOffers(Engine& engine) {
  ViewObject* panel = engine.FindWithTag(kPopUpTag);
  if (panel == nullptr) return false;
  for (int i = 0; i < kPopUpOffers; ++i) {
    if (ViewObject* offer = panel->Child(i)) offer->SetActive(false);
  }
  return true;
}

bool TweenAndCloseCabinet(Engine& /*engine*/) {
  return false;  // nothing there yet: no costume cabinet
}

bool CostumeCabinetCheck(Engine& /*engine*/) {
  return false;  // nothing there yet: no costume cabinet
}

bool NextSkin(Engine& /*engine*/) {
  return false;  // nothing there yet: no clothes offer
}

bool WinCostume(Engine& /*engine*/, std::string_view /*costume*/) {
  return false;  // nothing there yet: no costume unlock
}

}  // namespace fenomen::wardrobe
