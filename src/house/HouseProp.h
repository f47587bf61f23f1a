#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The scene's settings of one prop, on its spot in the house (a garage bay
// for a car): which handler it belongs to, its price, where the strip
// scrolls when it arrives, and the objects that show it. The house manager
// collects these when it is created; the rows of assets/content/house.json
// make them.
class HouseProp : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::string handler;       // "BaseRoom_Bowling"
  std::int32_t price = 0;    // gold, for the props with a buy button
  std::int32_t pos = 0;      // the strip X of its arrival
  Ref<ViewObject> holder;    // shown while owned (a bay's door for a car)
  Ref<ViewObject> confetti;  // its celebration (optional)
  Ref<ViewObject> lockLook;  // a bay's closed look (cars only)
};

}  // namespace fenomen
