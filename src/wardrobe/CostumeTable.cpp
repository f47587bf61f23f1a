/*
 * Holds the fixed table of costumes and the lookups by name, key and slot, which return pointers
 * into it. The table never changes, so these pointers stay valid and can be compared to tell
 * costumes apart.
 */
#include "wardrobe/CostumeTable.h"

#include <algorithm>
#include <array>

#include "state/Keys.h"

namespace fenomen::wardrobe {

namespace {

// The row order matters: CostumeCabinet pairs its views with these rows by index. Each slot from 0
// to 6 appears once, so a slot leads to one costume; slot 4 is Cardy.
const std::array<Costume, kCostumes> kTable = {{
    {"Bunny", &keys::Bunny, "bunny", "WomanBunny", 10, -1},
    {"Military", &keys::Military, "military", "WomanMilitary", 11, -1},
    {"Uniform", &keys::Uniform, "uniform", "WomanUniform", 12, -1},
    {"Cardy", &keys::Cardy, "cardy", "WomanCardy", 15, 4},
    {"Goat", &keys::Goat, "goat", "WomanGoat", 16, 5},
    {"Cream", &keys::Cream, "cream", "WomanCream", 17, -1},
    {"Vampir", &keys::Vampir, "vampir", "WomanVampir", 0, -1},
    {"Meat", &keys::Meat, "meat", "WomanMeat", 23, 0},
    {"Harley", &keys::Harley, "harley", "WomanHarley", 24, -1},
    {"Pumpkin", &keys::Pumpkin, "pumpkin", "WomanPumpkin", 25, 1},
    {"Gypsy", &keys::Gypsy, "gypsy", "WomanGypsy", 26, 2},
    {"Lgbt", &keys::Lgbt, "lgbt", "WomanLgbt", 27, 3},
    {"Brusko", &keys::Brusko, "brusko", "WomanBrusko", 28, 6},
}};

template <typename Pred>
const Costume* FindIf(Pred pred) {
  const auto it = std::find_if(kTable.begin(), kTable.end(), pred);
  return it != kTable.end() ? &*it : nullptr;
}

}  // namespace

std::span<const Costume> Costumes() {
  return kTable;
}

const Costume* FindCostume(std::string_view name) {
  return FindIf([name](const Costume& c) { return c.name == name; });
}

const Costume* CostumeOfKey(const IntKey& key) {
  // Compares addresses, so the key must be the very object from `keys`, not a copy.
  return FindIf([&key](const Costume& c) { return c.key == &key; });
}

const Costume* CostumeOfSlot(int slot) {
  // Without this, -1 would match Bunny, the first row without a slot.
  if (slot < 0) return nullptr;
  return FindIf([slot](const Costume& c) { return c.slot == slot; });
}

bool HasOwnPoseSets(const Costume& costume) {
  return costume.key == &keys::Harley;
}

}  // namespace fenomen::wardrobe
