#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Marks a button whose tap makes no pop of its own: what it starts pops a
// moment later (a level's choice cards, whose outcome pops and plays its
// jingle).
class PopsLater : public Behaviour {
 public:
  static void Bind(Registry& registry);
};

}  // namespace fenomen
