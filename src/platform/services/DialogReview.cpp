/*
 * Runs a review flow without a store: a request is only given a number, and a launch puts up the
 * rating dialog. Both report back through Post, so no completion runs inside the call that started
 * it. dialog_ marks a launch in progress; closing the dialog empties it, which lets the next
 * launch open a new one.
 */
#include "platform/services/DialogReview.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RatingDialog.h"

namespace fenomen {

DialogReview::~DialogReview() {
  // The dialog's callback holds a raw pointer to this object, so it must be dropped before the
  // object goes.
  if (RatingDialog* dialog = dialog_.Get()) dialog->onClosed = nullptr;
  if (&engine_.Services().Review() == this) engine_.Services().SetReview(nullptr);
}

ViewObject* DialogReview::OpenDialog() const {
  RatingDialog* dialog = dialog_.Get();
  return dialog != nullptr ? &dialog->GetObject() : nullptr;
}

void DialogReview::RequestReviewFlow(RequestDone done) {
  ReviewRequestResult result;
  result.ok = true;
  result.info.flow = ++lastFlow_;
  Post([done = std::move(done), result] {
    if (done) done(result);
  });
}

void DialogReview::LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) {
  auto finish = [this, done = std::move(done)] {
    Post([done] {
      if (done) done();
    });
  };
  // A store shows its dialog at most once at a time; so do we.
  if (dialog_) {
    finish();
    return;
  }
  ViewObject* object = engine_.Instantiate("RatingDialog", nullptr);
  RatingDialog* dialog = object != nullptr ? object->Get<RatingDialog>() : nullptr;
  if (dialog == nullptr) {
    engine_.GetLog().Warning("review: no rating dialog to show for flow {}", info.flow);
    // The template came up without a RatingDialog on it, so the copy is removed again.
    if (object != nullptr) engine_.Destroy(*object);
    finish();
    return;
  }
  object->layer = kLayer;
  engine_.MakePersistent(*object);
  dialog_ = Ref<RatingDialog>(dialog);
  dialog->onClosed = [this, finish = std::move(finish)](int stars) {
    if (stars > 0) {
      engine_.GetLog().Info("review: the player gave {} star{}", stars, stars == 1 ? "" : "s");
    } else {
      engine_.GetLog().Info("review: the player chose \"Not now\"");
    }
    dialog_.Reset();
    finish();
  };
}

}  // namespace fenomen
