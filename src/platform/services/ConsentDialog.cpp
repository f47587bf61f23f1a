/*
 * Delivers the player's answer by posting the callback to the main-thread queue.
 */
#include "platform/services/ConsentDialog.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace fenomen {

void ConsentDialog::Answer(Done done, ConsentAnswer answer) {
  if (!done) return;
  // Without an attached queue the answer is dropped, not delivered directly.
  if (queue_ == nullptr) return;
  queue_->Post([done = std::move(done), answer] { done(answer); });
}

void NoConsentDialog::Show(const ConsentRequest& /*request*/, Done /*done*/) {
  ++shown;
  log_.Info("consent: no consent screen on stage; the question stays open");
}

}  // namespace fenomen
