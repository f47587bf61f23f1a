/*
 * Runs a repeating cycle of count-down, lit button and payment. Start enters it through Being,
 * CountDown calls OnEnd once the seconds are used up, and a tap then goes through TimerGoldButton
 * to Pay, which ends by calling Being again. A tap counts only while lit_ is set and paying_ is
 * not.
 */
#include "economy/TimerPinGold.h"

#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "house/HouseRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void TimerPinGold::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, instance);
}

void TimerPinGold::Start() {
  if (claimed_) Being(duration);
}

void TimerPinGold::Being(int second) {
  remainingDuration = second;
  // The running count-down must stop first: two of them would both lower remainingDuration and the
  // clock would run twice as fast.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(CountDown());
}

Routine TimerPinGold::CountDown() {
  // On game time: a clock set back or ahead changes nothing here.
  while (true) {
    // Zero is still shown for its own second, so a duration of 180 goes through 181 waits before
    // the pin lights.
    if (remainingDuration < 0) {
      OnEnd();
      co_return;
    }
    if (Text* text = pinBodyText.Get()) text->SetText(house::PinClock(remainingDuration));
    if (Image* fill = pinBodyFill.Get()) fill->SetFill(house::PinRing(remainingDuration, duration));
    --remainingDuration;
    co_await Seconds(1);
  }
}

void TimerPinGold::OnEnd() {
  lit_ = true;
  if (lightObj) lightObj->SetActive(true);
  if (goldButton) goldButton->SetActive(true);
}

void TimerPinGold::TimerGoldButton() {
  // One payment per lit pin, however fast the taps come.
  if (!lit_ || paying_) return;
  paying_ = true;
  lit_ = false;
  // Paid at the tap, so a process killed during the show keeps it.
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGoldDontUpdate(kGold, gold_source::kGoldPin);
  }
  StartRoutine(Pay());
}

Routine TimerPinGold::Pay() {
  if (goldEffectHolder) goldEffectHolder->SetActive(true);
  co_await Seconds(kPaySeconds);
  for (const Ref<ViewObject>& shown : {goldEffectHolder, lightObj, goldButton}) {
    if (shown) shown->SetActive(false);
  }
  // The payment at the tap left this call out, so it comes here, once the show is over.
  if (GoldManager* wallet = GoldManager::instance.Get()) wallet->UpdateGold();
  if (Text* text = goldText.Get()) text->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
  // A tap still does nothing after this, because lit_ stays false until OnEnd runs again.
  paying_ = false;
  Being(duration);
}

void TimerPinGold::Bind(Registry& registry) {
  registry.Add<TimerPinGold>("TimerPinGold")
      .Field("duration", &TimerPinGold::duration)
      .Field("pinBodyText", &TimerPinGold::pinBodyText)
      .Field("pinBodyFill", &TimerPinGold::pinBodyFill)
      .Field("goldText", &TimerPinGold::goldText)
      .Field("lightObj", &TimerPinGold::lightObj)
      .Field("goldButton", &TimerPinGold::goldButton)
      .Field("goldEffectHolder", &TimerPinGold::goldEffectHolder)
      .Op("Being", &TimerPinGold::Being)
      .Op("TimerGoldButton", &TimerPinGold::TimerGoldButton)
      .Op("OnEnd", &TimerPinGold::OnEnd);
}

}  // namespace fenomen
