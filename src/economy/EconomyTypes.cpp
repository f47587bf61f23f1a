/*
 * Registers the economy behaviours in one call by handing the same registry to each type's static
 * Bind. No other work is done here: the names, fields and operations belong to the types
 * themselves. A behaviour added to this group needs both its include and its Bind call below.
 */
#include "economy/EconomyTypes.h"

#include "economy/GetNow.h"
#include "economy/GoldManager.h"
#include "economy/GoldRush.h"
#include "economy/GoldStop.h"
#include "economy/GoldTween.h"
#include "economy/GoldUpdate.h"
#include "economy/GoldUptader.h"
#include "economy/MysteryBox.h"
#include "economy/RewardBalloon.h"
#include "economy/ShowGold.h"
#include "economy/TimerHolder.h"
#include "economy/TimerHolder2.h"
#include "economy/TimerHolder3.h"
#include "economy/TimerPinGold.h"
#include "platform/core/Registry.h"

namespace fenomen {

void RegisterEconomyTypes(Registry& registry) {
  GoldManager::Bind(registry);
  GoldUpdate::Bind(registry);
  GoldUptader::Bind(registry);
  ShowGold::Bind(registry);
  GoldStop::Bind(registry);
  GoldTween::Bind(registry);
  TimerPinGold::Bind(registry);
  TimerHolder::Bind(registry);
  TimerHolder2::Bind(registry);
  TimerHolder3::Bind(registry);
  RewardBalloon::Bind(registry);
  GoldRush::Bind(registry);
  GetNow::Bind(registry);
  MysteryBox::Bind(registry);
}

}  // namespace fenomen
