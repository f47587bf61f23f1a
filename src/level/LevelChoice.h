#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Turns the end of the level's "Right" / "Left" animation into the outcome
// the level's content gives that choice ("Clothes", "Clothes2" or "Fail").
// Only the first of the two calls counts: Clothes() itself plays "Left"
// after a right answer, and that state's event must not give a second one.
// The screen's look of the outcome (OutcomeLook) reads which one it was.
// After the outcome it shows the level-end `goldCard` (`goldCardAfter`
// seconds on, once the choices have left), and `curtainAfter` seconds on
// the level fades out under its `curtain` (its "Close" state), just before
// the next scene comes in.
class LevelChoice : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The level scene's choice; the last one created wins.
  static inline Ref<LevelChoice> instance;

  std::string rightOutcome;
  std::string leftOutcome;
  Ref<ViewObject> goldCard;
  float goldCardAfter = 0.2f;
  Ref<ViewObject> curtain;
  float curtainAfter = 4.7f;

  void Awake() override;
  void RightChosen();
  void LeftChosen();

  // She chose, and her choice did not lead to the right outfit.
  bool Flopped() const { return !outcome_.empty() && outcome_ != "Clothes"; }

 private:
  void Choose(const std::string& outcome);
  Routine ShowGoldCard();
  Routine CloseCurtain();
  bool chosen_ = false;
  std::string outcome_;
};

}  // namespace fenomen
