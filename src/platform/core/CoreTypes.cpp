#include "platform/core/CoreTypes.h"

#include "platform/core/Animator.h"
#include "platform/core/BackButton.h"
#include "platform/core/Registry.h"
#include "platform/core/WidgetTypes.h"
#include "platform/services/RatingDialog.h"

namespace fenomen {

void RegisterCoreTypes(Registry& registry) {
  RegisterWidgets(registry);
  RegisterAnimator(registry);
  registry.Add<BackButton>("BackButton");
  // The desktop review flow's own dialog.
  registry.Add<RatingDialog>("RatingDialog")
      .Op("Rate", &RatingDialog::Rate)
      .Op("NotNow", &RatingDialog::NotNow);
}

}  // namespace fenomen
