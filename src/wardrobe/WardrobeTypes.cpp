/*
 * Passes the registry to the Bind of each wardrobe behaviour in turn, so that one call registers
 * them together; a behaviour added to the wardrobe needs its own line in this list.
 */
#include "wardrobe/WardrobeTypes.h"

#include "platform/core/Registry.h"
#include "wardrobe/BarberShop.h"
#include "wardrobe/ClotheChange.h"
#include "wardrobe/Clothes.h"
#include "wardrobe/ClothesHandler.h"
#include "wardrobe/CostumeCabinet.h"
#include "wardrobe/CostumePanel.h"
#include "wardrobe/Heroine.h"
#include "wardrobe/WhichClothes.h"

namespace fenomen {

void RegisterWardrobeTypes(Registry& registry) {
  Heroine::Bind(registry);
  CostumeCabinet::Bind(registry);
  CostumePanel::Bind(registry);
  ClothesHandler::Bind(registry);
  Clothes::Bind(registry);
  WhichClothes::Bind(registry);
  ClotheChange::Bind(registry);
  BarberShop::Bind(registry);
}

}  // namespace fenomen
