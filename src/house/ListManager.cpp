/*
 * Passes the screen's enable event on to the house manager, and does nothing while no manager
 * exists.
 */
#include "house/ListManager.h"

#include "house/HouseManager.h"
#include "platform/core/Registry.h"

namespace fenomen {

void ListManager::OnEnable() {
  if (HouseManager* house = HouseManager::instance.Get()) house->Enable();
}

void ListManager::Bind(Registry& registry) {
  registry.Add<ListManager>("ListManager");
}

}  // namespace fenomen
