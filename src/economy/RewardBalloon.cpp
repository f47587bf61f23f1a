/*
 * Carries the balloon's offer from countdown to payout. GoldCountStart begins the countdown,
 * RewardBalloonButton notes the current offer and requests the video, and RewardBallonCompleted
 * pays the noted amount and starts the closing show. A tap does not stop the countdown, which is
 * why the payout uses goldCountClick and not goldCount.
 */
#include "economy/RewardBalloon.h"

#include <string>

#include "ads/RewardedRequest.h"
#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void RewardBalloon::Awake() {
  instance = Ref<RewardBalloon>(*this);
  goldCount = kStartGold;
  ShowCount();
}

void RewardBalloon::GoldCountStart() {
  StartRoutine(CountDown());
}

Routine RewardBalloon::CountDown() {
  co_await Seconds(kCountDelay);
  // The last pass takes 201 to 200 and shows it, then the loop ends.
  while (goldCount > kLowestGold) {
    --goldCount;
    ShowCount();
    co_await NextFixedStep();
  }
}

void RewardBalloon::RewardBalloonButton() {
  // A tap at 430 pays 430, even if the counter has reached 300 when the video ends.
  goldCountClick = goldCount;
  RequestRewardedVideo(18);
}

void RewardBalloon::RewardBallonCompleted() {
  // Paid once, and only for a balloon that was tapped.
  if (paid_ || goldCountClick <= 0) return;
  // Set before Pay starts its wait, so a second completion during the shower pays nothing.
  paid_ = true;
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGoldDontUpdate(goldCountClick, gold_source::kBalloon);
  }
  ++paidCount;
  StartRoutine(Pay());
}

Routine RewardBalloon::Pay() {
  if (goldRush) goldRush->SetActive(true);
  co_await Seconds(kPaySeconds);
  // The gold was stored without a refresh, so the counter catches up here, after the shower.
  if (GoldManager* wallet = GoldManager::instance.Get()) wallet->UpdateGold();
  if (goldRush) goldRush->SetActive(false);
  if (ViewObject* balloon = GetObject().Child(0)) balloon->SetActive(false);
}

void RewardBalloon::ShowCount() {
  if (Text* text = goldText.Get()) text->SetText(std::to_string(goldCount));
}

void RewardBalloon::Bind(Registry& registry) {
  registry.AddStaticReset([] { paidCount = 0; });
  registry.Add<RewardBalloon>("RewardBalloon")
      .Field("goldText", &RewardBalloon::goldText)
      .Field("goldRush", &RewardBalloon::goldRush)
      .Op("GoldCountStart", &RewardBalloon::GoldCountStart)
      .Op("RewardBalloonButton", &RewardBalloon::RewardBalloonButton)
      .Op("RewardBallonCompleted", &RewardBalloon::RewardBallonCompleted);
}

}  // namespace fenomen
