/*
 * Reads and writes the costume states through the keys of the costume table. Both writers group
 * their changes in one store batch.
 */
#include "wardrobe/CostumeStates.h"

#include "platform/core/PrefStore.h"
#include "state/Keys.h"

namespace fenomen::wardrobe {

namespace {

constexpr int kOwned = 1;
constexpr int kWorn = 2;

}  // namespace

int StateOf(const PrefStore& store, const Costume& costume) {
  return costume.key->Get(store);
}

const Costume* Worn(const PrefStore& store) {
  const Costume* worn = nullptr;
  for (const Costume& c : Costumes()) {
    // No early exit, so the last match wins.
    if (StateOf(store, c) == kWorn) worn = &c;
  }
  return worn;
}

int OwnedCount(const PrefStore& store) {
  int owned = 0;
  for (const Costume& c : Costumes()) {
    if (StateOf(store, c) > 0) ++owned;
  }
  return owned;
}

// Costumes are told apart by address, so `costume` must be an element of Costumes(). With a copy,
// the table's own entry would count as another costume and be set back to owned.
void PutOn(PrefStore& store, const Costume& costume) {
  PrefStore::Batch step(store);
  costume.key->Set(store, kWorn);
  for (const Costume& other : Costumes()) {
    if (&other != &costume && StateOf(store, other) > 0) other.key->Set(store, kOwned);
  }
}

// With Bunny worn, unlocking Meat stores Meat as 2, Bunny as 1 and, as Meat has slot 0, clothes 0
// as 1.
void Unlock(PrefStore& store, const Costume& costume) {
  PrefStore::Batch step(store);
  costume.key->Set(store, kWorn);
  for (const Costume& other : Costumes()) {
    if (&other != &costume && StateOf(store, other) == kWorn) other.key->Set(store, kOwned);
  }
  if (costume.slot >= 0) keys::clothes(costume.slot).Set(store, 1);
}

}  // namespace fenomen::wardrobe
