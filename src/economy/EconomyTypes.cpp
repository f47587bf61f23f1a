#include "economy/EconomyTypes.h"

#include "economy/GoldManager.h"
#include "economy/GoldStop.h"
#include "economy/GoldTween.h"
#include "economy/GoldUpdate.h"
#include "economy/GoldUptader.h"
#include "economy/ShowGold.h"
#include "platform/core/Registry.h"

namespace fenomen {

void RegisterEconomyTypes(Registry& registry) {
  GoldManager::Bind(registry);
  GoldUpdate::Bind(registry);
  GoldUptader::Bind(registry);
  ShowGold::Bind(registry);
  GoldStop::Bind(registry);
  GoldTween::Bind(registry);
}

}  // namespace fenomen
