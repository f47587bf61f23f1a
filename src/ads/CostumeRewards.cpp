// The fifteen costume rewards: the costume is worn, the one worn before is
// kept as owned, the events go out and the screen that offered it closes.
#include <string>

#include "ads/AdController.h"
#include "ads/RewardEvents.h"
#include "ads/RewardHandlers.h"
#include "analytics/GameEvents.h"
#include "house/HouseScreen.h"
#include "platform/core/Engine.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"
#include "wardrobe/Wardrobe.h"

namespace fenomen::rewards {

namespace {

// How the offering screen closes.
enum class Finish {
  PopUp,    // the level's costume pop-up: its offers hide, the house opens
  Cabinet,  // the cabinet slides shut
  Clothes,  // the clothes offer moves on, the house opens (its slot is won with it)
  Harley,   // the cabinet redraws; the house opens after the house's next-level button
};

struct CostumeReward {
  const IntKey& key;
  const char* costumesName;  // the "Costumes" progression's second part
  const char* skin;          // null: no "Skins" events
  Finish finish;
};

void Grant(AdController& c, const CostumeReward& reward) {
  Engine& engine = c.GetEngine();
  PrefStore& store = c.Store();
  if (reward.finish == Finish::PopUp) wardrobe::HidePopUpOffers(engine);

  // Worn, the one worn before kept as owned, a clothes-offer costume's slot
  // won: one store step. The slot is won before the clothes offer moves on,
  // so it never comes back to the costume just won.
  wardrobe::Unlock(engine, reward.key);
  AppEvent(engine, "Costumes_Ad_Watched");
  Progression(engine, "Costumes", reward.costumesName);
  AdEvent(engine, "Costume_Ad_Watched");
  if (reward.skin != nullptr) {
    ProductAnalytics& analytics = engine.Services().GetProductAnalytics();
    const int n = engine.ActiveSceneIndex();
    const std::string skin = std::string("Skin_Unlocked_") + reward.skin;
    SendProgressionAndDesign(analytics, "Skins", "Skin_Unlocked");
    SendProgressionAndDesign(analytics, "Skins", "Skin_Unlocked_Level_" + std::to_string(n));
    SendProgressionAndDesign(analytics, "Skins", skin);
    SendProgressionAndDesign(analytics, "Skins", skin + "_Level_" + std::to_string(n));
  }

  switch (reward.finish) {
    case Finish::PopUp:
      house::Open(engine);
      break;
    case Finish::Cabinet:
      wardrobe::TweenAndCloseCabinet(engine);
      break;
    case Finish::Clothes:
      wardrobe::NextSkin(engine);
      house::Open(engine);
      // Asked for from the cabinet, which stays open: it shows the costume worn.
      wardrobe::CostumeCabinetCheck(engine);
      break;
    case Finish::Harley:
      wardrobe::CostumeCabinetCheck(engine);
      if (keys::Hands.Get(store) == 2) house::Open(engine);
      break;
  }
}

}  // namespace

void BunnyCostume(AdController& c) {
  Grant(c, {keys::Bunny, "Bunny_PopUp_Rewarded", "Bunny", Finish::PopUp});
}
void MilitaryCostume(AdController& c) {
  Grant(c, {keys::Military, "Military_PopUp_Rewarded", "Military", Finish::PopUp});
}
void UniformCostume(AdController& c) {
  Grant(c, {keys::Uniform, "Uniform_PopUp_Rewarded", "Uniform", Finish::PopUp});
}
void BunnyCostume2(AdController& c) {
  Grant(c, {keys::Bunny, "Bunny_Cabinet_Rewarded", "Bunny", Finish::Cabinet});
}
void MilitaryCostume2(AdController& c) {
  Grant(c, {keys::Military, "Military_Cabinet_Rewarded", "Military", Finish::Cabinet});
}
void UniformCostume2(AdController& c) {
  Grant(c, {keys::Uniform, "Uniform_Cabinet_Rewarded", "Uniform", Finish::Cabinet});
}
void CardyCostume2(AdController& c) {
  Grant(c, {keys::Cardy, "Cardy_Cabinet_Rewarded", "Cardy", Finish::Clothes});
}
void GoatCostume2(AdController& c) {
  Grant(c, {keys::Goat, "Goat_Cabinet_Rewarded", "Goat", Finish::Clothes});
}
void CreamCostume2(AdController& c) {
  Grant(c, {keys::Cream, "Cream_Cabinet_Rewarded", "Cream", Finish::Cabinet});
}
void MeatCostume2(AdController& c) {
  Grant(c, {keys::Meat, "Meat_Cabinet_Rewarded", "Meat", Finish::Clothes});
}
void HarleyCostume2(AdController& c) {
  Grant(c, {keys::Harley, "Harley_Cabinet_Rewarded", nullptr, Finish::Harley});
}
void PumpkinCostume2(AdController& c) {
  Grant(c, {keys::Pumpkin, "Pumpkin_Cabinet_Rewarded", "Pumpkin", Finish::Clothes});
}
void GypsyCostume2(AdController& c) {
  Grant(c, {keys::Gypsy, "Gypsy_Cabinet_Rewarded", "Gypsy", Finish::Clothes});
}
void LgbtCostume2(AdController& c) {
  Grant(c, {keys::Lgbt, "Lgbt_Cabinet_Rewarded", "Rainbow", Finish::Clothes});
}
void BruskoCostume2(AdController& c) {
  Grant(c, {keys::Brusko, "Brusko_Cabinet_Rewarded", "Brusko", Finish::Clothes});
}

}  // namespace fenomen::rewards
