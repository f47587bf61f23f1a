#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Turns the end of the level's "Right" / "Left" animation into the outcome
// the level's content gives that choice ("Clothes", "Clothes2" or "Fail").
// Only the first of the two calls counts: Clothes() itself plays "Left"
// after a right answer, and that state's event must not give a second one.
class LevelChoice : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::string rightOutcome;
  std::string leftOutcome;

  void Awake() override;
  void RightChosen();
  void LeftChosen();

 private:
  void Choose(const std::string& outcome);
  bool chosen_ = false;
};

}  // namespace fenomen
