/*
 * Each enable writes the slot number, a field Bind exposes under its own name, to the store.
 */
#include "wardrobe/WhichClothes.h"

#include "platform/core/Registry.h"
#include "state/Keys.h"

namespace fenomen {

void WhichClothes::OnEnable() {
  keys::WhichClothe.Set(Store(), clotheNumber);
}

void WhichClothes::Bind(Registry& registry) {
  registry.Add<WhichClothes>("WhichClothes").Field("clotheNumber", &WhichClothes::clotheNumber);
}

}  // namespace fenomen
