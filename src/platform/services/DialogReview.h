#pragma once

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/services/InAppReview.h"

namespace fenomen {

class Engine;
class RatingDialog;
class ViewObject;

// The review flow on the desktop, where there is no store: a request succeeds
// on the next frame, and the launch opens the game's own rating dialog (the
// template "RatingDialog", on top of everything and kept across scene loads).
// The launch completes when the player picks stars or "Not now"; the choice is
// logged and goes nowhere else.
class DialogReview : public InAppReview {
 public:
  static constexpr int kLayer = 1000;

  explicit DialogReview(Engine& engine) : engine_(engine) {}
  // Unplugs itself from the engine; an open dialog stays but reports nothing.
  ~DialogReview() override;
  DialogReview(const DialogReview&) = delete;
  DialogReview& operator=(const DialogReview&) = delete;

  void RequestReviewFlow(RequestDone done) override;
  void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override;

  // The open dialog, or null.
  ViewObject* OpenDialog() const;

 private:
  Engine& engine_;
  Ref<RatingDialog> dialog_;
  std::uint64_t lastFlow_ = 0;
};

}  // namespace fenomen
