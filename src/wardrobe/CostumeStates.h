#pragma once

#include "wardrobe/CostumeTable.h"

namespace fenomen {
class PrefStore;
}

namespace fenomen::wardrobe {

// The stored state of the costumes. At most one is worn: every write that
// puts one on takes the other off in the same store step, so a process
// killed at any moment leaves the save with one worn costume (or none,
// before the first).

int StateOf(const PrefStore& store, const Costume& costume);
// The worn costume; null while none is. Of several (a save edited by hand)
// the last in table order, the one the house shows.
const Costume* Worn(const PrefStore& store);
// Costumes owned or worn.
int OwnedCount(const PrefStore& store);

// Putting on an owned costume (the cabinet's select buttons, a milestone's
// reward): it is stored as worn, every other owned one as owned.
void PutOn(PrefStore& store, const Costume& costume);
// A costume won by an ad: stored as worn, the one worn before as owned; a
// costume with an outfit slot also marks its slot won.
void Unlock(PrefStore& store, const Costume& costume);

}  // namespace fenomen::wardrobe
