// The rewards of the placements that are not costumes.
#include "ads/AdController.h"
#include "ads/RewardEvents.h"
#include "ads/RewardHandlers.h"
#include "ads/SponsorOffers.h"
#include "analytics/GameEvents.h"
#include "collections/Collections.h"
#include "economy/GoldManager.h"
#include "economy/GoldUptader.h"
#include "economy/TimedGold.h"
#include "house/HouseScreen.h"
#include "level/FenomenManager.h"
#include "level/LiveLevel.h"
#include "level/Trends.h"
#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"
#include "progression/LevelRoad.h"
#include "state/Keys.h"

namespace fenomen::rewards {

namespace {

// Read at the moment of the call, so event names carry the scene active when the reward is
// granted.
int SceneIndex(AdController& c) {
  return c.GetEngine().ActiveSceneIndex();
}

// Shared body of Shampoo and Cream. The key and the sponsor must belong together: the key records
// the deal, while the sponsor picks the clip shown and the offer closed, and nothing here checks
// that they match.
void SponsorReward(AdController& c, const IntKey& key, std::string_view progression,
                   sponsors::Sponsor sponsor) {
  Engine& engine = c.GetEngine();
  // Without a wallet only the gold is skipped; the deal is still recorded, reported and closed.
  if (GoldManager* wallet = GoldManager::instance.Get()) {
    wallet->GiveGold(200, gold_source::kSponsor);
    wallet->UpdateGold();
  }
  key.Set(c.Store(), 3);
  AppEvent(engine, "Sponsor_Ad_Watched");
  AdEvent(engine, "Sponsor_Ad_Watched");
  Progression(engine, "Sponsor", progression);
  sponsors::ShowClip(engine, sponsor);
  sponsors::CloseOffer(engine, sponsor);
}

}  // namespace

// Loads scene 1 and does nothing else: no event is sent and no key is written here.
void TryAgainRewarded(AdController& c) {
  c.GetEngine().LoadScene(1);
}

void Restart(AdController& c) {
  Engine& engine = c.GetEngine();
  PrefStore& store = c.Store();
  keys::VideoReward.Set(store, 1);
  keys::RestartHouse.Set(store, 1);
  // With the button pressed in scene 4 and scene 7 active, 4 < 7 replays 4. A stored 7 or 9
  // replays scene 7.
  const int r = keys::RestartLevel.Get(store);
  const int n = SceneIndex(c);
  // The level the restart button was pressed in, unless that is not an
  // earlier scene: then the scene on screen is the one replayed.
  const int level = r < n ? r : n;
  // Named after the level to be replayed, which may differ from the active scene.
  const std::string name = LevelEventName(level, "Restart_AdWatched");
  AppEvent(engine, name);
  Progression(engine, "Restart", name);
  AdEvent(engine, "Restart_Ad_Watched");
  // A replay, not a first arrival: the replaced scene clears "VideoReward"
  // as it goes, so the replayed level knows it by "Last" (which its own start
  // writes anyway; the loop scene and the story keep theirs).
  if (level < engine.SceneCount() - 3) keys::Last.Set(store, level);
  // Loaded last, after the keys are written. In a build of 40 scenes the bound above is 37, so
  // level 36 writes "Last" and level 37 leaves it alone.
  engine.LoadScene(level);
}

void GetNow(AdController& c) {
  Engine& engine = c.GetEngine();
  const std::string name = LevelEventName(SceneIndex(c), "Claim_AdWatched");
  AppEvent(engine, name);
  Progression(engine, "PopUp50K", name);
  // The manager is found by its object's name. If the object or its component is absent, the
  // events have gone out but no followers are given.
  ViewObject* holder = engine.FindByName("FenomenManager");
  if (FenomenManager* manager = holder != nullptr ? holder->Get<FenomenManager>() : nullptr) {
    manager->Get50KFollower();
  }
}

void Indicator(AdController& c) {
  Engine& engine = c.GetEngine();
  timedGold::HideBalloon(engine);
  const std::string name = LevelEventName(SceneIndex(c), "Indicator_AdWatched");
  AppEvent(engine, name);
  Progression(engine, "Indicator", name);
  AdEvent(engine, "Claim_Ad_Watched");
  road::RewardTake(engine);
  // The key is read after RewardTake has run. Any value but 0, or a missing counter, skips the
  // later gold.
  if (keys::PanelNew.Get(c.Store()) == 0) {
    if (GoldUptader* counter = GoldUptader::instance.Get()) counter->GiveGoldLater();
  }
}

// Sends a progression event only, then leaves the reward to the trends code.
void Trends(AdController& c) {
  Engine& engine = c.GetEngine();
  Progression(engine, "Trends", LevelEventName(SceneIndex(c), "Trends_AdWatched"));
  trends::LookTrends(engine);
}

// Opens the house between its two events and sends no progression.
void House(AdController& c) {
  Engine& engine = c.GetEngine();
  AppEvent(engine, "House_Ad_Watched");
  house::OpenFromAds(engine);
  AdEvent(engine, "House_Ad_Watched");
}

// The event names are fixed and carry no scene index, unlike those of Indicator or Trends.
void Live1(AdController& c) {
  Engine& engine = c.GetEngine();
  AppEvent(engine, "LiveLevel_Ad_Watched");
  Progression(engine, "LiveLevels", "LiveLevel_Button_Reward_Clicked");
  AdEvent(engine, "LiveLevel_Button_Reward_Clicked");
  live::RewardButton(engine);
}

// All three events go out before the house code completes the offer.
void GoldOffer(AdController& c) {
  Engine& engine = c.GetEngine();
  AppEvent(engine, "LessCoin_Ad_Watched");
  Progression(engine, "LessCoin", "LessCoin");
  AdEvent(engine, "Less_Coin_Ad_Watched");
  house::GoldOfferCompleted(engine);
}

// Reports first, then lets the timed gold code complete the balloon's reward.
void RewardFlyingBalloon(AdController& c) {
  Engine& engine = c.GetEngine();
  AppEvent(engine, "Ballon__Ad_Watched");
  Progression(engine, "Balloon", "Ballon_Ad_Watched");
  AdEvent(engine, "Ballon_Ad_Watched");
  timedGold::RewardBallonCompleted(engine);
}

// Reached through the right button of the shampoo offer, whose left and middle deals do not pass
// through here.
void Shampoo(AdController& c) {
  SponsorReward(c, keys::SponsorShampoo, "Sponsor_Shampo_Ad_Watched", sponsors::Sponsor::Shampoo);
}

void Cream(AdController& c) {
  SponsorReward(c, keys::SponsorCream, "Sponsor_Cream_Ad_Watched", sponsors::Sponsor::Cream);
}

// The collections code does all the work; no event is sent from here.
void Collection(AdController& c) {
  collections::OpenFromAds(c.GetEngine());
}

// Uses the offer's own entry point, separate from the one Collection calls.
void CollectionOffer(AdController& c) {
  collections::OfferOpenFromAds(c.GetEngine());
}

}  // namespace fenomen::rewards
