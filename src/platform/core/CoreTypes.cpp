/*
 * Passes one registry to the widgets and to each further built-in behaviour type in turn, so that
 * they register themselves; a new core type needs its own call here.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Animator.h"
#include "platform/core/BackButton.h"
#include "platform/core/Registry.h"
#include "platform/core/WidgetTypes.h"
#include "platform/services/AdScreens.h"
#include "platform/services/ConsentScreen.h"
#include "platform/services/RatingDialog.h"

namespace fenomen {

void RegisterCoreTypes(Registry& registry) {
  RegisterWidgets(registry);
  Animator::Bind(registry);
  BackButton::Bind(registry);
  RatingDialog::Bind(registry);
  AdScreens::Bind(registry);
  ConsentScreen::Bind(registry);
}

}  // namespace fenomen
