#include "platform/core/CoreTypes.h"

#include "platform/core/Animator.h"
#include "platform/core/WidgetTypes.h"

namespace fenomen {

void RegisterCoreTypes(Registry& registry) {
  RegisterWidgets(registry);
  RegisterAnimator(registry);
}

}  // namespace fenomen
