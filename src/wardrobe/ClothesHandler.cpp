/*
 * Chooses which outfit slot is on show and opens its offer. The won flags are read afresh from the
 * store, and the slot rules pick a start or next slot from them. Awake's completion check has to
 * come before Start, because FirstOpen relies on isFinished. `number` and `fillNumber` are moved
 * together, so OpenFill, called by a full slot, shows the offer of the slot on show.
 */
#include "wardrobe/ClothesHandler.h"

#include <algorithm>
#include <optional>

#include "ads/RewardedRequest.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"
#include "wardrobe/Clothes.h"
#include "wardrobe/OutfitRules.h"

namespace fenomen {

namespace {

// Reads one flag per slot; a stored value other than 1 counts as not won.
wardrobe::SlotsWon Won(const PrefStore& store) {
  wardrobe::SlotsWon won{};
  for (std::size_t i = 0; i < won.size(); ++i)
    won[i] = keys::clothes(static_cast<std::int64_t>(i)).Get(store) == 1;
  return won;
}

}  // namespace

void ClothesHandler::Awake() {
  instance = Ref<ClothesHandler>(*this);
  CompletionCheck();
}

void ClothesHandler::OnEnable() {
  HideFills();
}

void ClothesHandler::Start() {
  FirstOpen();
}

void ClothesHandler::FirstOpen() {
  if (isFinished) return;
  PrefStore& store = Store();
  // Stored before ShowSlot, because the slot's Clothes::OnEnable reads this flag to restart its
  // count, then clears it.
  keys::FirstOpen.Set(store, 1);
  // A key never written is passed on as an empty optional, so StartSlot can tell it from a stored
  // slot 0.
  std::optional<int> which;
  if (keys::WhichClothe.Has(store)) which = keys::WhichClothe.Get(store);
  const std::optional<int> slot = wardrobe::StartSlot(which, Won(store));
  if (!slot) return;
  ShowSlot(*slot, true);
  number = *slot;
  fillNumber = *slot;
}

void ClothesHandler::CompletionCheck() {
  const wardrobe::SlotsWon won = Won(Store());
  isFinished = std::all_of(won.begin(), won.end(), [](bool w) { return w; });
  if (allWon) allWon->SetActive(isFinished);
  if (!isFinished) return;
  for (const Ref<ViewObject>& slot : clothes) {
    if (slot) slot->SetActive(false);
  }
}

// Completion is checked again first, since a costume may have been won since the last check. When
// all are won, CompletionCheck has already hidden the slots and nothing more is shown.
void ClothesHandler::NextSkin() {
  HideFills();
  CompletionCheck();
  if (isFinished) return;
  const std::optional<int> next = wardrobe::NextSlot(number, Won(Store()));
  if (!next) return;
  ShowSlot(number, false);
  ShowSlot(*next, true);
  const std::size_t at = static_cast<std::size_t>(*next);
  if (at < clothes.size() && clothes[at]) {
    // Written after the slot is switched on, so it replaces the count the slot held; the next
    // OnEnable to run makes it 1.
    if (Clothes* slot = clothes[at]->Get<Clothes>()) slot->counter = 0;
  }
  number = *next;
  fillNumber = *next;
}

void ClothesHandler::OpenFill() {
  // A number outside `fills` opens nothing, so the list may be shorter than the list of slots.
  if (fillNumber < 0 || static_cast<std::size_t>(fillNumber) >= fills.size()) return;
  if (const Ref<ViewObject>& fill = fills[static_cast<std::size_t>(fillNumber)]) {
    fill->SetActive(true);
  }
}

void ClothesHandler::WatchReward(int thisID) {
  keys::FromInter.Set(Store(), 1);
  if (!RequestRewardedVideo(thisID)) {
    GetLog().Warning("ClothesHandler: no ad controller on stage for placement {}", thisID);
  }
}

void ClothesHandler::HideFills() {
  for (const Ref<ViewObject>& fill : fills) {
    if (fill) fill->SetActive(false);
  }
}

void ClothesHandler::ShowSlot(int slot, bool shown) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= clothes.size()) return;
  if (const Ref<ViewObject>& object = clothes[static_cast<std::size_t>(slot)]) {
    object->SetActive(shown);
  }
}

void ClothesHandler::Bind(Registry& registry) {
  registry.Add<ClothesHandler>("ClothesHandler")
      .Field("clothes", &ClothesHandler::clothes)
      .Field("fills", &ClothesHandler::fills)
      .Field("allWon", &ClothesHandler::allWon)
      .Field("costumeMax", &ClothesHandler::costumeMax)
      .Op("FirstOpen", &ClothesHandler::FirstOpen)
      .Op("NextSkin", &ClothesHandler::NextSkin)
      .Op("OpenFill", &ClothesHandler::OpenFill)
      .Op("WatchReward", &ClothesHandler::WatchReward);
}

}  // namespace fenomen
