/*
 * Runs a timed chest whose remaining time is read from the timed-reward service, not kept here.
 * Enabling the component starts the countdown, draws the view and begins a routine that redraws it
 * once a second. Each redraw derives both the text and the button's visibility from the seconds
 * left. A tap goes through Open, which pays only after the service accepts the claim, then has the
 * collection screen show its reveal.
 */
#include "collections/CollectionChest.h"

#include <fmt/format.h>

#include "collections/CollectionManager.h"
#include "economy/GoldManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/TimedRewards.h"
#include "services/SFXManager.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

TimedRewards& Rewards(Engine& engine) {
  return engine.Services().GetTimedRewards();
}

const std::string& Id() {
  return keys::CollectionChest.Name();
}

}  // namespace

void CollectionChest::OnEnable() {
  // The first showing starts the countdown; later ones find it running.
  Rewards(GetEngine()).Start(Id(), interval);
  Refresh();
  // Tick waits a second before its first redraw, so the Refresh above is what fills the view until
  // then.
  StartRoutine(Tick());
}

Routine CollectionChest::Tick() {
  while (true) {
    co_await Seconds(1);
    Refresh();
  }
}

std::string CollectionChest::Clock(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const std::int64_t h = seconds / 3600;
  // Whole hours are taken out of the minutes: 3725 s gives h = 1, m = 62 % 60 = 2 and s = 5, so
  // "1:02:05", while 599 s gives "9:59".
  const std::int64_t m = seconds / 60 % 60;
  const std::int64_t s = seconds % 60;
  if (h > 0) return fmt::format("{}:{:02}:{:02}", h, m, s);
  return fmt::format("{}:{:02}", m, s);
}

void CollectionChest::Refresh() {
  const std::int64_t left = Rewards(GetEngine()).SecondsLeft(Id());
  const bool open = left == 0;
  if (countdownText) {
    if (open) {
      countdownText->SetTextId("collection.chest.ready");
    } else {
      countdownText->SetTextId("collection.chest.opens_in", {{"time", Clock(left)}});
    }
  }
  if (openButton) openButton->SetActive(open);
}

void CollectionChest::Open() {
  // The service pays once per interval, however often this is tapped.
  if (!Rewards(GetEngine()).Claim(Id())) {
    // A refused claim pays nothing; redrawing brings the button and text back in line with the
    // service.
    Refresh();
    return;
  }
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGold(prize, gold_source::kCollection);
  }
  if (prizeText) prizeText->SetTextId("collection.chest.collected", {{"n", prize}});
  if (CollectionManager* screen = manager.Get()) screen->ChestOpened();
  Refresh();
}

void CollectionChest::Bind(Registry& registry) {
  registry.Add<CollectionChest>("CollectionChest")
      .Field("interval", &CollectionChest::interval)
      .Field("prize", &CollectionChest::prize)
      .Field("manager", &CollectionChest::manager)
      .Field("countdownText", &CollectionChest::countdownText)
      .Field("openButton", &CollectionChest::openButton)
      .Field("prizeText", &CollectionChest::prizeText)
      .Op("Open", &CollectionChest::Open)
      .Op("Refresh", &CollectionChest::Refresh);
}

}  // namespace fenomen
