/*
 * Writes PanelNew through the object's store on every enable, not just the first.
 */
#include "ads/SwitchInter.h"

#include "platform/core/Registry.h"
#include "state/Keys.h"

namespace fenomen {

void SwitchInter::OnEnable() {
  keys::PanelNew.Set(Store(), 0);
}

void SwitchInter::Bind(Registry& registry) {
  registry.Add<SwitchInter>("SwitchInter");
}

}  // namespace fenomen
