#include "economy/EconomyTypes.h"

#include "economy/GoldManager.h"
#include "economy/GoldStop.h"
#include "economy/GoldTween.h"
#include "economy/GoldUpdate.h"
#include "economy/GoldUptader.h"
#include "economy/ShowGold.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void RegisterEconomyTypes(Registry& registry) {
  registry.Add<GoldManager>("GoldManager")
      .Field("customGold", &GoldManager::customGold)
      .Field("goldAmount", &GoldManager::goldAmount)
      .Op("GiveGold", &GoldManager::GiveGold)
      .Op("GiveGoldDontUpdate", &GoldManager::GiveGoldDontUpdate)
      .Op("SpendGold", &GoldManager::SpendGold)
      .Op("UpdateGold", &GoldManager::UpdateGold);

  registry.Add<GoldUpdate>("GoldUpdate")
      .Field("goldText", &GoldUpdate::goldText)
      .Op("RewardTake2", &GoldUpdate::RewardTake2);

  // UpdateTextAfterGold is also the target of GiveGoldLater's delayed call.
  registry.Add<GoldUptader>("GoldUptader")
      .Op("GiveGoldLater", &GoldUptader::GiveGoldLater)
      .Op("UpdateTextAfterGold", &GoldUptader::UpdateTextAfterGold);

  registry.Add<ShowGold>("ShowGold").Op("UpdateGolds", &ShowGold::UpdateGolds);

  registry.Add<GoldStop>("GoldStop").Field("golds", &GoldStop::golds);

  registry.Add<GoldTween>("GoldTween")
      .Field("target", &GoldTween::target)
      .Field("currentPos", &GoldTween::currentPos)
      .Field("coinTemplate", &GoldTween::coinTemplate)
      .Field("maxCoins", &GoldTween::maxCoins)
      .Field("spread", &GoldTween::spread)
      .Field("minAnimDuration", &GoldTween::minAnimDuration)
      .Field("maxAnimDuration", &GoldTween::maxAnimDuration)
      .Field("easeType", &GoldTween::easeType)
      .Field("Coins", &GoldTween::Coins);
}

}  // namespace fenomen
