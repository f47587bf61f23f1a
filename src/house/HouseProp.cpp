/*
 * Registers a prop's settings under the string names its content rows use, so renaming a string
 * means changing those rows too.
 */
#include "house/HouseProp.h"

#include "platform/core/Registry.h"

namespace fenomen {

void HouseProp::Bind(Registry& registry) {
  registry.Add<HouseProp>("HouseProp")
      .Field("handler", &HouseProp::handler)
      .Field("price", &HouseProp::price)
      .Field("pos", &HouseProp::pos)
      .Field("holder", &HouseProp::holder)
      .Field("confetti", &HouseProp::confetti)
      .Field("lockLook", &HouseProp::lockLook);
}

}  // namespace fenomen
