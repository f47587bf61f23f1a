/*
 * Hands one registry to the Bind of each house behaviour, so a single call makes them all known; a
 * new house behaviour needs its own line in the list.
 */
#include "house/HouseTypes.h"

#include "house/HomeButton.h"
#include "house/HouseDrag.h"
#include "house/HouseManager.h"
#include "house/HousePin.h"
#include "house/HouseProp.h"
#include "house/ListManager.h"
#include "house/LockEffect.h"
#include "platform/core/Registry.h"

namespace fenomen {

void RegisterHouseTypes(Registry& registry) {
  HouseManager::Bind(registry);
  HouseProp::Bind(registry);
  HousePin::Bind(registry);
  ListManager::Bind(registry);
  HouseDrag::Bind(registry);
  HomeButton::Bind(registry);
  LockEffect::Bind(registry);
}

}  // namespace fenomen
