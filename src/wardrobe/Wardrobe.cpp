/*
 * Looks up the wardrobe's pieces afresh on each call, by tag and child index or through the
 * handler's static instance, and passes the request on; a missing piece gives false. The costume
 * calls find a costume's row instead and change the store through it, so they work with no cabinet
 * in the scene.
 */
#include "wardrobe/Wardrobe.h"

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"
#include "wardrobe/ClothesHandler.h"
#include "wardrobe/CostumeCabinet.h"
#include "wardrobe/CostumeStates.h"

namespace fenomen::wardrobe {

namespace {

// No tagged holder, no such child and no cabinet on that child all end as null, so callers test
// one pointer.
CostumeCabinet* CabinetAt(Engine& engine, int child) {
  ViewObject* holder = engine.FindWithTag(kCabinetTag);
  ViewObject* at = holder != nullptr ? holder->Child(child) : nullptr;
  return at != nullptr ? at->Get<CostumeCabinet>() : nullptr;
}

}  // namespace

bool HidePopUpOffers(Engine& engine) {
  ViewObject* panel = engine.FindWithTag(kPopUpTag);
  if (panel == nullptr) return false;
  for (int i = 0; i < kPopUpOffers; ++i) {
    // A missing offer is skipped; only a missing panel makes the answer false.
    if (ViewObject* offer = panel->Child(i)) offer->SetActive(false);
  }
  return true;
}

bool TweenAndCloseCabinet(Engine& engine) {
  CostumeCabinet* cabinet = CabinetAt(engine, kCabinetChild);
  if (cabinet == nullptr) return false;
  cabinet->TweenAndCloseCabinet();
  return true;
}

bool CostumeCabinetCheck(Engine& engine) {
  CostumeCabinet* cabinet = CabinetAt(engine, kCheckChild);
  if (cabinet == nullptr) return false;
  cabinet->CostumeCabinetCheck();
  return true;
}

bool NextSkin(Engine& /*engine*/) {
  ClothesHandler* handler = ClothesHandler::instance.Get();
  if (handler == nullptr) return false;
  handler->NextSkin();
  return true;
}

bool Unlock(Engine& engine, const IntKey& costume) {
  const Costume* row = CostumeOfKey(costume);
  if (row == nullptr) return false;
  Unlock(engine.Store(), *row);
  return true;
}

bool PutOn(Engine& engine, const IntKey& costume) {
  const Costume* row = CostumeOfKey(costume);
  if (row == nullptr) return false;
  PutOn(engine.Store(), *row);
  return true;
}

bool WinCostume(Engine& engine, std::string_view costume) {
  const Costume* row = FindCostume(costume);
  if (row == nullptr) return false;
  PutOn(engine.Store(), *row);
  // An open cabinet shows the new tick at once.
  CostumeCabinetCheck(engine);
  // The redraw's own result is ignored, since the costume is won even when no cabinet is there.
  return true;
}

}  // namespace fenomen::wardrobe
