#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Registry;

// Asks the store's in-app review flow for its rating dialog, once per
// installation ("StarShow"), 3 seconds after it is asked to.
class Review : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // Runs Req 3 s later (game time); bound to a button, so it pops first.
  void Request();
  // Starts the review routine and writes "StarShow" = 1, unless "StarShow"
  // is already there.
  void Req();

 private:
  Routine ReviewRoutine();
};

}  // namespace fenomen
