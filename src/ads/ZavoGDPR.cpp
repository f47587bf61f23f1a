/*
 * The static calls find the module through instance and read or change its state; the answer
 * itself lives in two saved keys, so it outlasts the run. Initialize either opens the dialog or
 * announces a consent that is already settled. An answer from the dialog goes to Answered, which
 * saves it and then queues the handlers.
 */
#include "ads/ZavoGDPR.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"

namespace fenomen {

void ZavoGDPR::Awake() {
  // A second module leaves the first in place, so the static calls keep reaching the same one.
  if (instance && instance != this) return;
  instance = Ref<ZavoGDPR>(*this);
}

void ZavoGDPR::OnDestroy() {
  onClosed_.clear();
  onAdConsentUpdated_.clear();
}

void ZavoGDPR::Initialize(UserStatus status) {
  ZavoGDPR* self = instance.Get();
  if (self == nullptr) return;
  self->status_ = status;
  if (status == UserStatus::Applies && !Completed()) {
    self->Open();
    return;
  }
  // The consent in force is known from now on: an answer kept from an
  // earlier run, or none needed.
  if (status == UserStatus::Applies || status == UserStatus::DoesNotApply) {
    // Only handlers added by now are queued; one added later hears of the next change. Unknown and
    // NotSet announce nothing.
    self->Post(self->onAdConsentUpdated_);
  }
}

ZavoGDPR::UserStatus ZavoGDPR::Status() {
  const ZavoGDPR* self = instance.Get();
  return self != nullptr ? self->status_ : UserStatus::NotSet;
}

bool ZavoGDPR::Completed() {
  const ZavoGDPR* self = instance.Get();
  return self != nullptr && keys::ZavoGDPRCompleted.Get(self->Store()) == 1;
}

bool ZavoGDPR::CanShowGdpr() {
  return Status() == UserStatus::Applies;
}

bool ZavoGDPR::AdConsentGranted() {
  const ZavoGDPR* self = instance.Get();
  if (self == nullptr) return false;
  // A kept answer outranks the status: a player who declined stays declined even under
  // DoesNotApply. Without an answer, Applies, Unknown and NotSet all give false.
  if (Completed()) return keys::ZavoGDPRAdConsent.Get(self->Store()) == 1;
  return self->status_ == UserStatus::DoesNotApply;
}

void ZavoGDPR::Show() {
  if (ZavoGDPR* self = instance.Get()) self->Open();
}

void ZavoGDPR::AddOnClosed(std::function<void()> handler) {
  if (ZavoGDPR* self = instance.Get()) self->onClosed_.push_back(std::move(handler));
}

void ZavoGDPR::AddOnAdConsentUpdated(std::function<void()> handler) {
  if (ZavoGDPR* self = instance.Get()) self->onAdConsentUpdated_.push_back(std::move(handler));
}

void ZavoGDPR::Open() {
  ConsentDialog& dialog = GetEngine().Services().Consent();
  if (dialog.IsOpen()) return;
  ConsentRequest request;
  request.policyUrl = policyUrl;
  request.partners = partners;
  // The answer comes later, so the callback looks the module up again through a Ref and drops the
  // answer if it is gone.
  dialog.Show(request, [self = Ref<ZavoGDPR>(*this)](ConsentAnswer answer) {
    if (ZavoGDPR* module = self.Get()) module->Answered(answer);
  });
}

void ZavoGDPR::Answered(ConsentAnswer answer) {
  PrefStore& store = Store();
  const bool granted = answer == ConsentAnswer::Accepted;
  keys::ZavoGDPRAdConsent.Set(store, granted ? 1 : 0);
  // Set after the consent value, since this key is what makes AdConsentGranted trust that value.
  keys::ZavoGDPRCompleted.Set(store, 1);
  GetLog().Info("consent: the player {} personalised ads", granted ? "accepted" : "declined");
  Post(onAdConsentUpdated_);
  Post(onClosed_);
}

void ZavoGDPR::Post(const std::vector<std::function<void()>>& handlers) {
  MainThreadQueue& queue = GetEngine().Services().Queue();
  for (const auto& handler : handlers) {
    // Each task carries its own copy of the handler, so clearing the lists in OnDestroy does not
    // cancel it; the test of self does.
    queue.Post([self = Ref<ZavoGDPR>(*this), handler] {
      if (self) handler();
    });
  }
}

void ZavoGDPR::Bind(Registry& registry) {
  registry.Add<ZavoGDPR>("ZavoGDPR")
      .Field("policyUrl", &ZavoGDPR::policyUrl)
      .Op("Show", [](ZavoGDPR&) { ZavoGDPR::Show(); });
}

}  // namespace fenomen
