#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Free-claim and navigation buttons of the collection screens:
// JacketOpen() ... PhoneOpen() collect an item for free (no events),
// GoToHouse() opens the house screen, GoToHouseRvFree() the collection
// screen.
class CollectionFree : public Behaviour {
 public:
  static void Bind(Registry& registry);

  void GoToHouse();
  void GoToHouseRvFree();
};

}  // namespace fenomen
