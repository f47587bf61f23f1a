/*
 * Funnels a star choice, a "Not now" and an outside destruction into Close, which reports the
 * first of them and ignores the rest.
 */
#include "platform/services/RatingDialog.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace fenomen {

void RatingDialog::Rate(int stars) {
  // An invalid count leaves the dialog open, so the player can still answer.
  if (stars < 1 || stars > 5) {
    GetLog().Warning("RatingDialog: {} stars is not a rating (1 to 5)", stars);
    return;
  }
  Close(stars, true);
}

void RatingDialog::NotNow() {
  Close(0, true);
}

void RatingDialog::OnDestroy() {
  Close(0, false);
}

void RatingDialog::Close(int stars, bool destroyObject) {
  if (closed_) return;
  // Set before Destroy, because OnDestroy calls Close again and would otherwise report a second
  // time.
  closed_ = true;
  // Taken out first: the callback may end this dialog's owner.
  auto closed = std::move(onClosed);
  onClosed = nullptr;
  if (destroyObject) GetEngine().Destroy(GetObject());
  if (closed) closed(stars);
}

void RatingDialog::Bind(Registry& registry) {
  // The desktop review flow's own dialog.
  registry.Add<RatingDialog>("RatingDialog")
      .Op("Rate", &RatingDialog::Rate)
      .Op("NotNow", &RatingDialog::NotNow);
}

}  // namespace fenomen
