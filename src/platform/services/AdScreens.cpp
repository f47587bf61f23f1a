/*
 * Turns each AdScreen snapshot into the state of the ad view objects and offers the buttons by
 * name to the registry. Awake registers the instance that wins the singleton claim as the ad
 * presenter; Present then redraws debugger, banner and full-screen card from the snapshot alone,
 * keeping no ad state of its own between calls. Presses travel the other way, from a bound op
 * through Tap to the handler set on AdPresenter. OnDestroy withdraws the presenter.
 */
#include "platform/services/AdScreens.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

namespace {

// Like the other helpers here, this skips an unset reference. SetActive runs only on a change,
// because Present may come every frame.
void Show(const Ref<ViewObject>& object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetTextId(const Ref<Text>& text, const char* id,
               nlohmann::json args = nlohmann::json::object()) {
  if (text) text->SetTextId(id, std::move(args));
}

void SetSprite(const Ref<Image>& image, const std::string& emoji) {
  if (image) image->SetSprite("emoji:" + emoji);
}

void SetColor(const Ref<Image>& image, const Color& color) {
  if (image) image->color = color;
}

}  // namespace

void AdScreens::Awake() {
  // A copy that loses the claim leaves claimed_ false, so its OnDestroy cannot touch the
  // presenter.
  if (!ClaimPersistentSingleton(*this, instance)) return;
  claimed_ = true;
  GetEngine().Services().SetAdPresenter(this);
}

void AdScreens::OnDestroy() {
  if (!claimed_) return;
  LocalAdMediation& local = GetEngine().Services().LocalMediation();
  // Another presenter may have been set since, so only this object's own registration is cleared;
  // left in place, it would point to a destroyed object.
  if (local.Presenter() == this) local.SetPresenter(nullptr);
}

void AdScreens::Present(const AdScreen& screen) {
  Show(debugger, screen.debugger);
  if (screen.debugger) SetText(debuggerText, screen.debuggerText);

  // The banner strip.
  Show(banner, screen.bannerShown);
  if (screen.bannerShown) {
    SetColor(bannerBack, screen.bannerColor);
    SetSprite(bannerArt, screen.bannerCreative.emoji);
    SetText(bannerName, screen.bannerCreative.name);
    SetText(bannerLine, screen.bannerCreative.line);
    SetColor(bannerOpen, screen.bannerCreative.color);
  }

  // The full-screen card.
  const bool full = screen.card != AdScreen::Card::None;
  Show(fullScreen, full);
  if (!full) {
    // The return skips the last line of the function, so an open question has to be closed here or
    // it would outlive its card.
    Show(question, false);
    return;
  }
  const AdCreative& c = screen.creative;
  SetSprite(art, c.emoji);
  SetColor(glow, Color{c.color.r, c.color.g, c.color.b, 0.22f});
  SetText(productName, c.name);
  if (productName) productName->color = c.color;
  SetText(productLine, c.line);
  SetColor(cta, c.color);
  SetColor(progressFill, c.color);
  SetTextId(footer, screen.personalised ? "ad.footer.personalised" : "ad.footer");

  const bool rewarded = screen.card == AdScreen::Card::Rewarded;
  Show(progress, rewarded && !screen.rewardEarned);
  Show(earned, rewarded && screen.rewardEarned);
  if (progressFill) progressFill->SetFill(screen.progress);
  Show(close, screen.canClose);
  switch (screen.card) {
    case AdScreen::Card::Interstitial:
      SetTextId(ctaLabel, "ad.cta.label");
      // At 3 seconds the label gets n = 3; at 0 it is emptied.
      if (screen.secondsLeft > 0) {
        SetTextId(countdown, "ad.close_in", {{"n", screen.secondsLeft}});
      } else {
        SetText(countdown, "");
      }
      break;
    case AdScreen::Card::Rewarded:
      SetTextId(ctaLabel, "ad.cta.label");
      // Here the earned flag decides, not the seconds: with 0 left and no reward yet, the text is
      // still set with n = 0.
      if (screen.rewardEarned) {
        SetText(countdown, "");
      } else {
        SetTextId(countdown, "ad.reward_in", {{"n", screen.secondsLeft}});
      }
      break;
    // None has returned above, so this is the expanded banner, which has no countdown.
    default:
      SetTextId(ctaLabel, "ad.cta.visit");
      SetText(countdown, "");
      break;
  }
  Show(question, rewarded && screen.asking);
}

// The registry gets these strings rather than the C++ names, so renaming a member does not change
// what it is registered as.
void AdScreens::Bind(Registry& registry) {
  registry.Add<AdScreens>("AdScreens")
      .Field("banner", &AdScreens::banner)
      .Field("bannerBack", &AdScreens::bannerBack)
      .Field("bannerArt", &AdScreens::bannerArt)
      .Field("bannerName", &AdScreens::bannerName)
      .Field("bannerLine", &AdScreens::bannerLine)
      .Field("bannerOpen", &AdScreens::bannerOpen)
      .Field("fullScreen", &AdScreens::fullScreen)
      .Field("glow", &AdScreens::glow)
      .Field("art", &AdScreens::art)
      .Field("productName", &AdScreens::productName)
      .Field("productLine", &AdScreens::productLine)
      .Field("cta", &AdScreens::cta)
      .Field("ctaLabel", &AdScreens::ctaLabel)
      .Field("countdown", &AdScreens::countdown)
      .Field("close", &AdScreens::close)
      .Field("progress", &AdScreens::progress)
      .Field("progressFill", &AdScreens::progressFill)
      .Field("earned", &AdScreens::earned)
      .Field("footer", &AdScreens::footer)
      .Field("question", &AdScreens::question)
      .Field("debugger", &AdScreens::debugger)
      .Field("debuggerText", &AdScreens::debuggerText)
      .Op("Close", &AdScreens::Close)
      .Op("ConfirmClose", &AdScreens::ConfirmClose)
      .Op("KeepWatching", &AdScreens::KeepWatching)
      .Op("BannerTap", &AdScreens::BannerTap)
      .Op("CloseDebugger", &AdScreens::CloseDebugger);
}

}  // namespace fenomen
