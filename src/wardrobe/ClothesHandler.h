#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The outfit progress of a level: seven outfit slots, one costume each
// (slot k is the costume of "clothes" + k), of which one is shown; each
// showing of a slot brings its costume nearer (`Clothes`), and a full slot
// offers its costume for a video (`fills`). It sits on the parent of the
// slots; the count of showings lives in memory only, so the progress starts
// again with each level that shows it.
class ClothesHandler : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<ClothesHandler> instance;

  std::vector<Ref<ViewObject>> clothes;  // the slots, 0 to 6
  std::vector<Ref<ViewObject>> fills;    // the offer of each slot
  Ref<ViewObject> allWon;                // the note shown once every slot is won
  std::int32_t number = 0;               // the slot on show
  std::int32_t fillNumber = 0;           // the slot whose offer OpenFill shows
  std::int32_t costumeMax = 7;
  bool isFinished = false;  // every slot's costume is won

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // The slot to show at the start: the last one shown ("WhichClothe") while
  // its costume is still to win.
  void FirstOpen();
  // When every slot is won, the slots hide for good.
  void CompletionCheck();
  // On to the next slot still to win.
  void NextSkin();
  // A full slot's offer.
  void OpenFill();
  // An offer's button: the video of the slot's costume (its placement).
  void WatchReward(int thisID);

 private:
  void HideFills();
  void ShowSlot(int slot, bool shown);
};

}  // namespace fenomen
