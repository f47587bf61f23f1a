#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/services/AdPresenter.h"

namespace fenomen {

class Image;
class Registry;
class Text;
class ViewObject;

// The local mediation service's ads as the player sees them (the template
// "AdScreens", kept across scene loads above the game): a strip at the
// bottom of the canvas for the banner, and a full-screen card with a dim
// that swallows every tap for an interstitial (a countdown, then the close
// button), a rewarded video (a progress bar and its seconds; closing early
// asks "Close and lose the reward?") and an expanded banner; above all of
// it the service's debugging screen when a developer opens it. It draws
// what the service reports and hands the presses back to it.
class AdScreens : public Behaviour, public AdPresenter {
 public:
  static void Bind(Registry& registry);
  static inline Ref<AdScreens> instance;

  Ref<ViewObject> banner;
  Ref<Image> bannerBack;
  Ref<Image> bannerArt;
  Ref<Text> bannerName;
  Ref<Text> bannerLine;
  Ref<Image> bannerOpen;
  Ref<ViewObject> fullScreen;
  Ref<Image> glow;
  Ref<Image> art;
  Ref<Text> productName;
  Ref<Text> productLine;
  Ref<Image> cta;
  Ref<Text> ctaLabel;
  Ref<Text> countdown;
  Ref<ViewObject> close;
  Ref<ViewObject> progress;
  Ref<Image> progressFill;
  Ref<ViewObject> earned;
  Ref<Text> footer;
  Ref<ViewObject> question;
  Ref<ViewObject> debugger;
  Ref<Text> debuggerText;

  void Awake() override;
  void OnDestroy() override;

  void Present(const AdScreen& screen) override;

  // The buttons.
  void Close() { Tap(AdTap::Close); }
  void ConfirmClose() { Tap(AdTap::ConfirmClose); }
  void KeepWatching() { Tap(AdTap::KeepWatching); }
  void BannerTap() { Tap(AdTap::Banner); }
  void CloseDebugger() { Tap(AdTap::CloseDebugger); }

 private:
  bool claimed_ = false;
};

}  // namespace fenomen
