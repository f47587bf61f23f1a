// The fifteen costume rewards: the costume is worn, the one worn before is
// kept as owned, the events go out and the screen that offered it closes.
#include <array>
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
  Clothes,  // the clothes offer moves on, the house opens, its "clothes" key is set
  Harley,   // the cabinet redraws; the house opens after the house's next-level button
};

struct CostumeReward {
  const IntKey& key;
  const char* costumesName;  // the "Costumes" progression's second part
  const char* skin;          // null: no "Skins" events
  Finish finish;
  int clothes = -1;  // the "clothes" key of a clothes-offer costume
};

// Every costume key, in the order the other worn one is looked for.
const std::array<const IntKey*, 13> kCostumeKeys = {
    &keys::Bunny, &keys::Military, &keys::Uniform, &keys::Cardy,  &keys::Goat,
    &keys::Cream, &keys::Vampir,   &keys::Meat,    &keys::Harley, &keys::Pumpkin,
    &keys::Gypsy, &keys::Lgbt,     &keys::Brusko,
};

void Grant(AdController& c, const CostumeReward& reward) {
  Engine& engine = c.GetEngine();
  PrefStore& store = c.Store();
  if (reward.finish == Finish::PopUp) wardrobe::HidePopUpOffers(engine);

  reward.key.Set(store, 2);
  // At most one costume is worn: the one worn before stays owned.
  for (const IntKey* other : kCostumeKeys) {
    if (other != &reward.key && other->Get(store) == 2) other->Set(store, 1);
  }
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
      keys::clothes(reward.clothes).Set(store, 1);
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
  Grant(c, {keys::Cardy, "Cardy_Cabinet_Rewarded", "Cardy", Finish::Clothes, 4});
}
void GoatCostume2(AdController& c) {
  Grant(c, {keys::Goat, "Goat_Cabinet_Rewarded", "Goat", Finish::Clothes, 5});
}
void CreamCostume2(AdController& c) {
  Grant(c, {keys::Cream, "Cream_Cabinet_Rewarded", "Cream", Finish::Cabinet});
}
void MeatCostume2(AdController& c) {
  Grant(c, {keys::Meat, "Meat_Cabinet_Rewarded", "Meat", Finish::Clothes, 0});
}
void HarleyCostume2(AdController& c) {
  Grant(c, {keys::Harley, "Harley_Cabinet_Rewarded", nullptr, Finish::Harley});
}
void PumpkinCostume2(AdController& c) {
  Grant(c, {keys::Pumpkin, "Pumpkin_Cabinet_Rewarded", "Pumpkin", Finish::Clothes, 1});
}
void GypsyCostume2(AdController& c) {
  Grant(c, {keys::Gypsy, "Gypsy_Cabinet_Rewarded", "Gypsy", Finish::Clothes, 2});
}
void LgbtCostume2(AdController& c) {
  Grant(c, {keys::Lgbt, "Lgbt_Cabinet_Rewarded", "Rainbow", Finish::Clothes, 3});
}
void BruskoCostume2(AdController& c) {
  Grant(c, {keys::Brusko, "Brusko_Cabinet_Rewarded", "Brusko", Finish::Clothes, 6});
}

}  // namespace fenomen::rewards
