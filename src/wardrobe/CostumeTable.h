#pragma once

#include <span>
#include <string_view>

#include "state/Key.h"

namespace fenomen::wardrobe {

// One of the thirteen costumes: its key (0 locked, 1 owned, 2 worn) and look
// ("Bunny"), the field prefix the cabinet and the house manager name its
// views by ("bunny": `bunnyButton1`, `bunny`), the prefix of her house poses
// ("WomanBunny3"), the placement its cabinet button asks for (0: none, it is
// a milestone's) and its outfit slot ("clothes" + slot; -1 for none).
struct Costume {
  const char* name;
  const IntKey* key;
  const char* field;
  const char* posePrefix;
  int placement;
  int slot;
};

inline constexpr int kCostumes = 13;
inline constexpr int kSlots = 7;

// The costumes in the order every check walks them (Bunny first, Brusko
// last).
std::span<const Costume> Costumes();
// Null when there is none of that name, key or slot.
const Costume* FindCostume(std::string_view name);
const Costume* CostumeOfKey(const IntKey& key);
const Costume* CostumeOfSlot(int slot);
// Harley poses from her own, shorter sets.
bool HasOwnPoseSets(const Costume& costume);

}  // namespace fenomen::wardrobe
