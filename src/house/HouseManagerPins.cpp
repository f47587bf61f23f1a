// HouseManager: the nine countdown pins.
#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "followers/Follower.h"
#include "house/HouseManager.h"
#include "house/HouseRules.h"
#include "platform/core/Image.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

// Slots 1, 2, 3 and 8 pay gold; the others followers.
bool PaysGold(int slot) {
  return slot == 1 || slot == 2 || slot == 3 || slot == 8;
}

// Gold from one collected pin, the same for the four gold slots.
constexpr std::int32_t kPinGold = 10;
// A float, as it is added to the live follower count.
constexpr float kPinFollowers = 10000;

void Show(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Sets the time left but not the pin's duration, which the ring is drawn against. Slots outside 1
// to 9 are ignored.
void HouseManager::StartCountdown(int slot, int seconds) {
  if (slot < 1 || slot > 9) return;
  PinSlot& pin = pins_[static_cast<std::size_t>(slot - 1)];
  // One countdown per pin: a second one would count the same seconds twice.
  StopRoutine(pin.countdown);
  pin.remaining = seconds;
  pin.countdown = StartRoutine(Countdown(slot));
}

// Zero is shown for a full second too: started with 3, the pin shows 3, 2, 1 and 0, remaining
// drops to -1, and OnEnd comes after four seconds. A negative start makes the pin ready on the
// first pass.
Routine HouseManager::Countdown(int slot) {
  PinSlot& pin = pins_[static_cast<std::size_t>(slot - 1)];
  while (true) {
    if (pin.remaining < 0) {
      OnEnd(slot);
      co_return;
    }
    if (pin.text) pin.text->SetText(house::PinClock(pin.remaining));
    if (pin.fill) pin.fill->SetFill(house::PinRing(pin.remaining, pin.duration));
    --pin.remaining;
    co_await Seconds(1);
  }
}

// Showing the button is what makes the pin ready, as PinReady reads nothing else. Calling it again
// changes nothing.
void HouseManager::OnEnd(int slot) {
  if (slot < 1 || slot > 9) return;
  PinSlot& pin = pins_[static_cast<std::size_t>(slot - 1)];
  Show(pin.light, true);
  Show(pin.button, true);
}

// Zero for an unknown slot. A countdown that has run out leaves -1 here, so test for readiness
// with PinReady.
int HouseManager::Remaining(int slot) const {
  return slot >= 1 && slot <= 9 ? pins_[static_cast<std::size_t>(slot - 1)].remaining : 0;
}

bool HouseManager::PinReady(int slot) const {
  if (slot < 1 || slot > 9) return false;
  const PinSlot& pin = pins_[static_cast<std::size_t>(slot - 1)];
  return pin.button && pin.button->ActiveSelf();
}

ViewObject* HouseManager::PinButton(int slot) const {
  return slot >= 1 && slot <= 9 ? pins_[static_cast<std::size_t>(slot - 1)].button.Get() : nullptr;
}

void HouseManager::Collect(int slot) {
  // Only a ready pin pays: its button is the way in, and it hides at once.
  if (!PinReady(slot)) return;
  StartRoutine(CollectRoutine(slot));
}

Routine HouseManager::CollectRoutine(int slot) {
  // The reference stays good across the waits because pins_ is a fixed array inside the manager.
  PinSlot& pin = pins_[static_cast<std::size_t>(slot - 1)];
  Show(pin.light, false);
  // Hidden before the first wait, so a second press finds PinReady false and cannot be paid twice.
  Show(pin.button, false);
  Show(pin.effect, true);
  co_await Seconds(2.5);
  Show(pin.slide, true);
  co_await Seconds(0.25);
  Show(pin.effect, false);
  // The reward arrives 2.75 s after the press, once the effect has played.
  PrefStore& store = Store();
  if (PaysGold(slot)) {
    if (GoldManager* wallet = GoldManager::instance.Get()) {
      wallet->GiveGold(kPinGold, gold_source::kHousePin);
    }
    RefreshGoldText();
  } else {
    Follower::SetLiveCount(store, Follower::LiveCount(store) + kPinFollowers);
  }
  // The next round starts from the pin's full duration, while the slide is still showing for
  // another 1.25 s.
  StartCountdown(slot, pin.duration);
  co_await Seconds(1.25);
  Show(pin.slide, false);
}

}  // namespace fenomen
