#include "services/Review.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/services/InAppReview.h"
#include "platform/services/PlatformServices.h"
#include "services/SFXManager.h"
#include "state/Keys.h"

namespace fenomen {

void Review::Request() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  Invoke("Req", 3);
}

void Review::Req() {
  if (keys::StarShow.Has(Store())) return;
  // A routine cannot run on a hidden object; writing the key then would use
  // up the one request for nothing.
  if (!IsActiveAndEnabled()) {
    GetLog().Warning("Review: {} is not active; the review is left for a later request",
                     GetObject().Path());
    return;
  }
  StartRoutine(ReviewRoutine());
  keys::StarShow.Set(Store(), 1);
}

Routine Review::ReviewRoutine() {
  // Shared with the completions, which may come after this routine is gone.
  auto request = std::make_shared<ReviewRequestResult>();
  auto requested = std::make_shared<bool>(false);
  GetEngine().Services().Review().RequestReviewFlow(
      [request, requested](const ReviewRequestResult& r) {
        *request = r;
        *requested = true;
      });
  while (!*requested)
    co_await NextFrame();
  if (!request->ok) {
    GetLog().Debug("Review: the review flow was not granted: {}", request->error);
    co_return;
  }
  auto launched = std::make_shared<bool>(false);
  GetEngine().Services().Review().LaunchReviewFlow(request->info, [launched] { *launched = true; });
  while (!*launched)
    co_await NextFrame();
}

void Review::Bind(Registry& registry) {
  // Req is also the target of Request's delayed call.
  registry.Add<Review>("Review").Op("Request", &Review::Request).Op("Req", &Review::Req);
}

}  // namespace fenomen
