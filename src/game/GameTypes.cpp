/*
 * Passes one Registry through the registration function of each feature, so that a single call
 * makes all their types known to it. The core types are added before the features' own. A
 * feature's list reaches the registry through here only if its function is called below.
 */
#include "game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "collections/CollectionsTypes.h"
#include "economy/EconomyTypes.h"
#include "followers/FollowerTypes.h"
#include "house/HouseTypes.h"
#include "level/LevelTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Registry.h"
#include "progression/ProgressionTypes.h"
#include "services/ServiceTypes.h"
#include "wardrobe/WardrobeTypes.h"

namespace fenomen {

void RegisterGameTypes(Registry& registry) {
  RegisterCoreTypes(registry);
  RegisterLevelTypes(registry);
  RegisterEconomyTypes(registry);
  RegisterFollowerTypes(registry);
  RegisterServiceTypes(registry);
  RegisterAnalyticsTypes(registry);
  RegisterAdsTypes(registry);
  RegisterWardrobeTypes(registry);
  RegisterCollectionTypes(registry);
  RegisterHouseTypes(registry);
  RegisterProgressionTypes(registry);
  // Each feature adds its own list here as it lands.
}

}  // namespace fenomen
