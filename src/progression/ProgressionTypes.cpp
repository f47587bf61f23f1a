/*
 * Hands the registry to the Bind of each listed behaviour. A Bind such as Road's adds its class
 * under a string name together with its fields, and ProgressRoad's adds operations as well. A
 * further behaviour needs its header included and its Bind called in RegisterProgressionTypes, or
 * this call leaves it out.
 */
#include "progression/ProgressionTypes.h"

#include "platform/core/Registry.h"
#include "progression/BarManagerNew.h"
#include "progression/CollisionIndicator.h"
#include "progression/IndicatorButton.h"
#include "progression/ListDrag.h"
#include "progression/MileStoneManager.h"
#include "progression/MiniBarManager.h"
#include "progression/ProgressManager.h"
#include "progression/ProgressRoad.h"
#include "progression/RewardNotification.h"
#include "progression/Road.h"

namespace fenomen {

void RegisterProgressionTypes(Registry& registry) {
  MileStoneManager::Bind(registry);
  RewardNotification::Bind(registry);
  ProgressManager::Bind(registry);
  MiniBarManager::Bind(registry);
  BarManagerNew::Bind(registry);
  ProgressRoad::Bind(registry);
  Road::Bind(registry);
  CollisionIndicator::Bind(registry);
  IndicatorButton::Bind(registry);
  ListDrag::Bind(registry);
}

}  // namespace fenomen
