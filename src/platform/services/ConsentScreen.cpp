/*
 * Asks the player for ad consent and hands the answer to whoever asked. Awake registers the one
 * claimed instance as the services' consent dialog; Show then stores the request and its callback,
 * rebuilds the partner rows and opens the panel. Accept and Decline both end in Finish, which
 * closes the panel and passes the callback on, so one Show gives at most one answer.
 */
#include "platform/services/ConsentScreen.h"

#include <utility>

#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/core/WebOpener.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

namespace {
// The partners' grid: two columns of pills.
constexpr float kColumnX = 215;
constexpr float kFirstRowY = 470;
constexpr float kRowStep = 102;
}  // namespace

void ConsentScreen::Awake() {
  if (!ClaimPersistentSingleton(*this, instance)) return;
  claimed_ = true;
  GetEngine().Services().SetConsentDialog(this);
}

void ConsentScreen::OnDestroy() {
  // An instance whose claim failed never registered, so it leaves the services alone. The check
  // below spares a dialog that has been registered since.
  if (!claimed_) return;
  PlatformServices& services = GetEngine().Services();
  if (&services.Consent() == this) services.SetConsentDialog(nullptr);
}

bool ConsentScreen::IsOpen() const {
  return panel && panel->ActiveSelf();
}

void ConsentScreen::Show(const ConsentRequest& request, Done done) {
  request_ = request;
  done_ = std::move(done);
  FillPartners();
  if (partners) partners->SetActive(false);
  if (panel) panel->SetActive(true);
}

void ConsentScreen::FillPartners() {
  for (const Ref<ViewObject>& row : rows_) {
    if (ViewObject* object = row.Get()) GetEngine().DestroyImmediate(*object);
  }
  rows_.clear();
  if (!partnerList) return;
  for (std::size_t i = 0; i < request_.partners.size(); ++i) {
    ViewObject* row = GetEngine().Instantiate("ConsentPartner", partnerList.Get());
    if (row == nullptr) return;
    // Even indexes go left, odd ones right, and i / 2 is the row: partner 3 lands at (215, 470 - 1
    // * 102) = (215, 368).
    const float x = (i % 2 == 0) ? -kColumnX : kColumnX;
    const float y = kFirstRowY - static_cast<float>(i / 2) * kRowStep;
    row->localPosition = {x, y};
    SetTextOf(row->Child(0), request_.partners[i].name);
    if (Button* button = row->Get<Button>()) {
      // The listener keeps its own copy of the url, since the next Show replaces request_.
      button->AddListener([self = Ref<ConsentScreen>(*this), url = request_.partners[i].url] {
        if (self) self->GetEngine().Services().Web().Open(url);
      });
    }
    rows_.emplace_back(row);
  }
}

void ConsentScreen::Accept() {
  Finish(ConsentAnswer::Accepted);
}

void ConsentScreen::Decline() {
  Finish(ConsentAnswer::Declined);
}

void ConsentScreen::Finish(ConsentAnswer answer) {
  // A second press ends here. Passing also proves that panel is set.
  if (!IsOpen()) return;
  panel->SetActive(false);
  Answer(std::move(done_), answer);
  // A moved-from callback need not be empty, so it is cleared by hand.
  done_ = nullptr;
}

void ConsentScreen::OpenPolicy() {
  if (!request_.policyUrl.empty()) GetEngine().Services().Web().Open(request_.policyUrl);
}

void ConsentScreen::TogglePartners() {
  if (partners) partners->SetActive(!partners->ActiveSelf());
}

void ConsentScreen::Bind(Registry& registry) {
  registry.Add<ConsentScreen>("ConsentScreen")
      .Field("panel", &ConsentScreen::panel)
      .Field("partners", &ConsentScreen::partners)
      .Field("partnerList", &ConsentScreen::partnerList)
      .Op("Accept", &ConsentScreen::Accept)
      .Op("Decline", &ConsentScreen::Decline)
      .Op("OpenPolicy", &ConsentScreen::OpenPolicy)
      .Op("TogglePartners", &ConsentScreen::TogglePartners);
}

}  // namespace fenomen
