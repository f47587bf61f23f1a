#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;
class Animator;

// The story's phone conversation, played on the Animator of its own object
// ("Phone", "Phone2", "Phone3"); its end sends the player to the house.
class PhoneManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void AnswerTrue();
  void AnswerFalse();
  void Restart();
  void GoToHouse();

 private:
  void Play(const char* state);
};

}  // namespace fenomen
