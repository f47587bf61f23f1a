/*
 * Decides on each enable whether the gold picture shows: a stored answer of 2 hides it, other
 * values show it.
 */
#include "economy/GoldStop.h"

#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void GoldStop::OnEnable() {
  if (golds) golds->SetActive(keys::Answer.Get(Store()) != 2);
}

void GoldStop::Bind(Registry& registry) {
  registry.Add<GoldStop>("GoldStop").Field("golds", &GoldStop::golds);
}

}  // namespace fenomen
